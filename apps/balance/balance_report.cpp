/*
 * Collects runs per level and model and turns them into a Markdown report with two PNG charts. Add
 * stores a cell; Levels and ModelsUsed list what the cells hold in order of first appearance,
 * which sets the order of rows, columns and bar groups. The writers look a cell up with Find and
 * pass its runs to Summarise, which works the figures out afresh each time. Write makes the whole
 * report, pictures first and then the text that links to them. Cells keep pointers to the models,
 * so the models must outlive the report.
 */
#include "balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "chart_canvas.h"

namespace {

// What the levels are tuned for: the share of runs each model should win (a floor for the
// players, a ceiling of none for the baselines). Blind has no figure of its own: it should do
// clearly worse than the newcomer.
struct Aim {
  const char* model;
  const char* text;
  float mark;  // drawn on the chart; < 0: none
};
// The text and the mark are separate, so a changed aim needs both edited. A mark of 0 is still
// drawn, on the base line, while the -1 of blind draws none.
constexpr Aim kAims[] = {{"newcomer", ">= 85%", 0.85f}, {"casual", ">= 90%", 0.90f}, {"skilled", ">= 99%", 0.99f},
                         {"idle", "0%", 0.0f},          {"still", "0%", 0.0f},        {"blind", "below newcomer", -1}};

// Matches by name. For a model without an entry the callers leave the aim column empty and draw no
// mark.
const Aim* AimOf(const PlayerModel* m) {
  for (const Aim& a : kAims)
    if (std::string(a.model) == m->name) return &a;
  return nullptr;
}

std::string LevelName(const std::string& level) { return std::filesystem::path(level).filename().string(); }

std::string Percent(double share) {
  char s[16];
  std::snprintf(s, sizeof s, "%.1f%%", share * 100);
  return s;
}

std::string Fixed(double v, int digits = 1) {
  char s[32];
  std::snprintf(s, sizeof s, "%.*f", digits, v);
  return s;
}

// The success chart picks a colour by level index modulo 4, so a fifth level gets the first colour
// again.
const Rgba kLevelColours[] = {{0.20f, 0.45f, 0.80f, 1}, {0.90f, 0.50f, 0.15f, 1}, {0.30f, 0.65f, 0.35f, 1},
                              {0.60f, 0.35f, 0.70f, 1}};
const Rgba kInk{0.12f, 0.12f, 0.14f, 1};
const Rgba kGrid{0.85f, 0.86f, 0.88f, 1};
const Rgba kPaper{1, 1, 1, 1};

}  // namespace

// The vector is taken by value so that it can be sorted here and moved into the cell. Call this
// once per level and model: Find returns the first match, so a second cell for the same pair would
// count in the report's run total but not in its tables.
void BalanceReport::Add(const std::string& level, const PlayerModel& model, std::vector<RunOutcome> runs) {
  std::sort(runs.begin(), runs.end(), [](const RunOutcome& a, const RunOutcome& b) { return a.seed < b.seed; });
  cells_.push_back({level, &model, std::move(runs)});
}

// One pass sums into the same fields that later hold the means; the divisions after the loop
// finish them.
BalanceReport::Figures BalanceReport::Summarise(const std::vector<RunOutcome>& runs) {
  Figures f;
  f.runs = static_cast<int>(runs.size());
  // No runs means all zeros: the divisions and the percentile lookups below need at least one run.
  if (runs.empty()) return f;
  std::vector<int> hung, score;
  int failed = 0;
  for (const RunOutcome& r : runs) {
    f.successes += r.end == RunOutcome::End::Success;
    f.timeouts += r.end == RunOutcome::End::Timeout;
    f.closets += r.closetsFilled;
    f.gates += r.gatesPassed;
    f.hung += r.outfitsHung;
    f.ironed += r.garmentsIroned;
    f.troop += r.troop;
    hung.push_back(r.outfitsHung);
    score.push_back(r.score);
    f.score += r.score;
    if (r.end == RunOutcome::End::Success) f.wonScore += r.score;
    ++f.stars[std::clamp(r.stars, 0, 3)];
    f.meanStars += std::clamp(r.stars, 0, 3);
    if (r.end == RunOutcome::End::Hazard) {
      ++f.hazardEnds;
      // A negative distance stands for a hazard never noticed; adding it would pull the mean down.
      if (r.noticedAhead < 0) ++f.unnoticed;
      else f.noticedAhead += r.noticedAhead;
    }
    if (r.end != RunOutcome::End::Success) {
      ++f.endedBy[r.cause];
      f.endDistance += r.distance;
      ++failed;
    }
  }
  const double n = f.runs;
  f.success = f.successes / n;
  f.closets /= n;
  f.gates /= n;
  f.hung /= n;
  f.ironed /= n;
  f.troop /= n;
  f.score /= n;
  f.meanStars /= n;
  // These means cover smaller groups than n, each of which may be empty. With 10 hazard ends and 3
  // unnoticed, noticedAhead is divided by 7.
  if (f.successes) f.wonScore /= f.successes;
  if (failed) f.endDistance /= failed;
  if (f.hazardEnds > f.unnoticed) f.noticedAhead /= f.hazardEnds - f.unnoticed;
  std::sort(hung.begin(), hung.end());
  std::sort(score.begin(), score.end());
  // Takes the nearest element and does not interpolate, so the vectors must be sorted first. For
  // 10 values, 0.1 gives index floor(0.9 + 0.5) = 1, 0.5 gives index 5 and 0.9 gives floor(8.1 +
  // 0.5) = 8.
  auto at = [](const std::vector<int>& v, double q) { return v[static_cast<size_t>(std::floor(q * (v.size() - 1) + 0.5))]; };
  f.hungP10 = at(hung, 0.1);
  f.hungP50 = at(hung, 0.5);
  f.hungP90 = at(hung, 0.9);
  f.scoreP10 = at(score, 0.1);
  f.scoreP50 = at(score, 0.5);
  f.scoreP90 = at(score, 0.9);
  return f;
}

std::vector<std::string> BalanceReport::Levels() const {
  std::vector<std::string> out;
  for (const Cell& c : cells_)
    if (std::find(out.begin(), out.end(), c.level) == out.end()) out.push_back(c.level);
  return out;
}

// Models are told apart by address, so the same model must be passed to Add as the same object
// each time.
std::vector<const PlayerModel*> BalanceReport::ModelsUsed() const {
  std::vector<const PlayerModel*> out;
  for (const Cell& c : cells_)
    if (std::find(out.begin(), out.end(), c.model) == out.end()) out.push_back(c.model);
  return out;
}

// Null when the pair was not played; the callers leave that place empty or skip the row.
const BalanceReport::Cell* BalanceReport::Find(const std::string& level, const PlayerModel* model) const {
  for (const Cell& c : cells_)
    if (c.level == level && c.model == model) return &c;
  return nullptr;
}

std::string BalanceReport::Markdown(const std::string& command, const std::string& chartFile,
                                    const std::string& stripFile) const {
  const auto levels = Levels();
  const auto models = ModelsUsed();
  std::ostringstream md;
  size_t runs = 0;
  // lo starts at the largest value so that the first seed replaces it; without runs the range is
  // left out of the text.
  uint64_t lo = ~0ull, hi = 0;
  for (const Cell& c : cells_)
    for (const RunOutcome& r : c.runs) {
      ++runs;
      lo = std::min(lo, r.seed);
      hi = std::max(hi, r.seed);
    }
  md << "# Balance report\n\n";
  md << "Simulated players (see the README's \"Simulated players\") play each level once per seed";
  if (runs) md << ", seeds " << lo << "-" << hi;
  md << ", " << runs << " runs in all. Made by `" << command
     << "`; the same seeds give the same figures.\n\n";

  md << "## Success\n\n| model | aim |";
  for (const auto& l : levels) md << " " << LevelName(l) << " |";
  md << "\n|---|---|";
  for (size_t i = 0; i < levels.size(); ++i) md << "---|";
  md << "\n";
  for (const PlayerModel* m : models) {
    const Aim* aim = AimOf(m);
    md << "| " << m->name << " | " << (aim ? aim->text : "") << " |";
    for (const auto& l : levels) {
      const Cell* c = Find(l, m);
      if (!c) {
        // An empty cell keeps the later levels under their own headings.
        md << " |";
        continue;
      }
      const Figures f = Summarise(c->runs);
      md << " " << Percent(f.success) << " (" << f.successes << "/" << f.runs << ") |";
    }
    md << "\n";
  }
  md << "\n![Success per model and level](" << chartFile << ")\n\n";
  md << "## Score and stars\n\nThe run's points as the result panel counts them (docs/score.md): the mean "
        "over all runs, the 10th / 50th / 90th percentile, the mean of the won runs; stars as the "
        "share of runs with none (not won), one, two and three, and their mean (a lost run counts 0).\n\n";
  md << "| level | model | mean score | p10 / p50 / p90 | mean when won | 0 / 1 / 2 / 3 stars | mean stars |\n"
        "|---|---|---|---|---|---|---|\n";
  for (const auto& l : levels)
    for (const PlayerModel* m : models) {
      const Cell* c = Find(l, m);
      if (!c) continue;
      const Figures f = Summarise(c->runs);
      md << "| " << LevelName(l) << " | " << m->name << " | " << Fixed(f.score, 0) << " | " << f.scoreP10 << " / "
         << f.scoreP50 << " / " << f.scoreP90 << " | " << (f.successes ? Fixed(f.wonScore, 0) : "-") << " | ";
      for (int s = 0; s < 4; ++s) md << (s ? " / " : "") << Percent(f.stars[s] / static_cast<double>(f.runs));
      md << " | " << Fixed(f.meanStars, 2) << " |\n";
    }
  md << "\n";

  for (const auto& l : levels) {
    md << "## " << LevelName(l) << " (`" << l << "`)\n\n";
    md << "Means over all runs; outfits hung as 10th / 50th / 90th percentile too.\n\n";
    md << "| model | success | closets filled | gates passed | troop | garments ironed | outfits hung | "
          "p10 / p50 / p90 |\n|---|---|---|---|---|---|---|---|\n";
    for (const PlayerModel* m : models) {
      const Cell* c = Find(l, m);
      if (!c) continue;
      const Figures f = Summarise(c->runs);
      md << "| " << m->name << " | " << Percent(f.success) << " | " << Fixed(f.closets) << " | " << Fixed(f.gates)
         << " | " << Fixed(f.troop) << " | " << Fixed(f.ironed) << " | " << Fixed(f.hung) << " | " << f.hungP10
         << " / " << f.hungP50 << " / " << f.hungP90 << " |\n";
    }
    md << "\nWhat ended the runs that were not won (the share of that model's runs), the mean distance "
          "its failed runs reached, and for the runs a hazard ended how far ahead the player had noticed "
          "that hazard (mean; and how many never noticed it):\n\n| model | ended by | mean distance | "
          "hazard noticed ahead |\n|---|---|---|---|\n";
    for (const PlayerModel* m : models) {
      const Cell* c = Find(l, m);
      if (!c) continue;
      const Figures f = Summarise(c->runs);
      std::vector<std::pair<int, std::string>> causes;
      // Negated counts make the ascending sort put the commonest cause first, with ties in
      // alphabetical order: 5 b, 2 c and 5 a come out as a, b, c.
      for (const auto& [cause, n] : f.endedBy) causes.push_back({-n, cause});
      std::sort(causes.begin(), causes.end());
      std::string list;
      for (size_t i = 0; i < causes.size(); ++i) {
        if (i == 6) {
          list += ", ...";
          break;
        }
        list += (i ? ", " : "") + causes[i].second + " " + Percent(-causes[i].first / static_cast<double>(f.runs));
      }
      md << "| " << m->name << " | " << (list.empty() ? "-" : list) << " | "
         << (f.successes == f.runs ? "-" : Fixed(f.endDistance) + " m") << " | ";
      // With 10 hazard ends and 3 unnoticed this reads like "12.0 m, 3 never"; if no player
      // noticed the hazard, it is just "10 never".
      if (f.hazardEnds == 0) md << "-";
      else if (f.hazardEnds > f.unnoticed) md << Fixed(f.noticedAhead) + " m";
      if (f.unnoticed) md << (f.hazardEnds > f.unnoticed ? ", " : "") << f.unnoticed << " never";
      md << " |\n";
    }
    md << "\n";
  }
  // The 40% in this text must match the factor 2.5 in WriteFailureStrip.
  md << "## Where runs ended\n\nEach row is one model on one level; a bar is the share of that "
        "model's runs that ended there (hazards red, time-outs grey; a full row is 40% of the runs), "
        "along the track from the start (left) to the finish (right), in metres the runner came.\n\n![Where runs ended along the track](" << stripFile << ")\n";
  return md.str();
}

// For out/balance.md the pictures are out/balance_success.png and out/balance_failures.png. The
// text links to them by bare name, so the three files can be moved together.
bool BalanceReport::Write(const std::string& markdownPath, const std::string& command, std::string& error) const {
  const std::filesystem::path md(markdownPath);
  const std::string stem = md.stem().string();
  const std::string chart = stem + "_success.png", strip = stem + "_failures.png";
  const std::filesystem::path dir = md.parent_path();
  if (!WriteSuccessChart((dir / chart).string(), error) || !WriteFailureStrip((dir / strip).string(), error))
    return false;
  std::ofstream out(markdownPath, std::ios::binary);
  out << Markdown(command, chart, strip);
  // Closing flushes what is still buffered, so the check after it sees a late write failure as
  // well as a failed open.
  out.close();
  if (!out) {
    error = "cannot write " + markdownPath;
    return false;
  }
  return true;
}

bool BalanceReport::WriteSuccessChart(const std::string& path, std::string& error) const {
  const auto levels = Levels();
  const auto models = ModelsUsed();
  const float left = 60, right = 20, top = 50, bottom = 60, plotH = 300;
  // Each level takes 30 pixels and each group 30 more as a gap, half of it on either side: two
  // levels make a group 90 wide.
  const float groupW = 30.0f * levels.size() + 30;
  const int width = static_cast<int>(left + right + groupW * models.size());
  ChartCanvas c(std::max(width, 360), static_cast<int>(top + plotH + bottom), kPaper);
  c.Text(left, 24, "Success per model and level (black mark: the aim)", 16, kInk);
  for (int pct = 0; pct <= 100; pct += 25) {
    // Canvas y grows downwards, so 100% lies at top (50) and 0% at top + plotH (350).
    const float y = top + plotH * (1 - pct / 100.0f);
    c.Fill(left, y, left + groupW * models.size(), y + 1, kGrid);
    c.Text(left - 8, y + 5, std::to_string(pct) + "%", 13, kInk, ChartCanvas::Align::Right);
  }
  for (size_t mi = 0; mi < models.size(); ++mi) {
    const float gx = left + groupW * mi + 15;
    for (size_t li = 0; li < levels.size(); ++li) {
      const Cell* cell = Find(levels[li], models[mi]);
      if (!cell) continue;
      const float share = static_cast<float>(Summarise(cell->runs).success);
      // A share of 0.9 starts its bar at 50 + 300 * 0.1 = 80. The bar is 26 wide in a slot of 30,
      // which leaves 4 between neighbours.
      const float x0 = gx + 30.0f * li, y0 = top + plotH * (1 - share);
      c.Fill(x0, y0, x0 + 26, top + plotH, kLevelColours[li % 4]);
      // Whole percents, else one decimal: 99.5 must not read as 100.
      const double pct = share * 100.0;
      c.Text(x0 + 13, y0 - 4, Fixed(pct, std::fabs(pct - std::round(pct)) < 1e-6 ? 0 : 1), 10, kInk,
             ChartCanvas::Align::Centre);
    }
    if (const Aim* aim = AimOf(models[mi]); aim && aim->mark >= 0) {
      const float y = top + plotH * (1 - aim->mark);
      c.Fill(gx - 4, y - 1, gx + 30.0f * levels.size(), y + 2, kInk);
    }
    c.Text(gx + 15.0f * levels.size() - 2, top + plotH + 20, models[mi]->name, 14, kInk, ChartCanvas::Align::Centre);
  }
  c.Fill(left, top + plotH, left + groupW * models.size(), top + plotH + 1, kInk);
  float lx = left;
  for (size_t li = 0; li < levels.size(); ++li) {
    c.Fill(lx, top + plotH + 36, lx + 14, top + plotH + 50, kLevelColours[li % 4]);
    c.Text(lx + 20, top + plotH + 48, LevelName(levels[li]), 13, kInk);
    lx += 140;
  }
  return c.WritePng(path, error);
}

bool BalanceReport::WriteFailureStrip(const std::string& path, std::string& error) const {
  const auto levels = Levels();
  const auto models = ModelsUsed();
  constexpr int kBins = 50;
  const float left = 110, right = 130, top = 40, rowH = 34, plotW = 700;
  // The 40 per level is the 26 for its heading plus the 14 after its rows; both steps of y below
  // must agree with it, or the last rows could fall off the canvas.
  const int height = static_cast<int>(top + 30 + (rowH * models.size() + 40) * levels.size());
  ChartCanvas c(static_cast<int>(left + plotW + right), height, kPaper);
  c.Text(10, 24, "Where runs ended along the track (a bar: the share of the model's runs)", 16, kInk);
  float y = top;
  for (const auto& l : levels) {
    // The track's length: the farthest any run came (a won run reaches the finish).
    float length = 1;
    // Starting at 1 keeps the division by length below from hitting zero. The models of a level
    // share this length, so their rows can be compared.
    for (const PlayerModel* m : models)
      if (const Cell* cell = Find(l, m))
        for (const RunOutcome& r : cell->runs) length = std::max(length, r.distance);
    c.Text(10, y + 18, LevelName(l), 15, kInk);
    for (int q = 0; q <= 4; ++q)
      c.Text(left + plotW * q / 4, y + 18, std::to_string(static_cast<int>(std::lround(length * q / 4))) + " m", 12, kInk,
             q == 0 ? ChartCanvas::Align::Left : q == 4 ? ChartCanvas::Align::Right : ChartCanvas::Align::Centre);
    c.Text(left + plotW + 8, y + 18, "(finish)", 12, kInk);
    y += 26;
    for (const PlayerModel* m : models) {
      const Cell* cell = Find(l, m);
      c.Fill(left, y, left + plotW, y + rowH - 4, Rgba{0.95f, 0.95f, 0.96f, 1});
      for (int q = 1; q < 4; ++q) c.Fill(left + plotW * q / 4, y, left + plotW * q / 4 + 1, y + rowH - 4, kGrid);
      c.Text(left - 8, y + rowH / 2 + 3, m->name, 13, kInk, ChartCanvas::Align::Right);
      if (cell && !cell->runs.empty()) {
        int hazard[kBins] = {}, timeout[kBins] = {};
        for (const RunOutcome& r : cell->runs) {
          if (r.end == RunOutcome::End::Success) continue;
          // On a 200 m track a run that ended at 130 m gets bin 32. The clamp puts a run at the
          // full length, which would give 50, into bin 49, and a negative distance into bin 0.
          const int bin = std::clamp(static_cast<int>(r.distance / length * kBins), 0, kBins - 1);
          (r.end == RunOutcome::End::Hazard ? hazard : timeout)[bin]++;
        }
        const float n = static_cast<float>(cell->runs.size());
        const float binW = plotW / kBins, base = y + rowH - 4;
        for (int b = 0; b < kBins; ++b) {
          // Full height is reached at 40% of the runs, since 0.4 * 2.5 = 1: 8 of 100 runs in one
          // bin give 28 * 0.2 = 5.6 pixels, and larger shares are capped.
          const float hH = (rowH - 6) * std::min(1.0f, hazard[b] / n * 2.5f);
          const float tH = (rowH - 6) * std::min(1.0f, timeout[b] / n * 2.5f);
          // At least 2 pixels, so that a single run among many still shows.
          if (hazard[b]) c.Fill(left + b * binW + 1, base - std::max(hH, 2.0f), left + (b + 1) * binW - 1, base,
                               Rgba{0.85f, 0.15f, 0.15f, 1});
          // Drawn over the hazard bar at 0.7 opacity, so the red still shows through where both
          // fall into one bin.
          if (timeout[b]) c.Fill(left + b * binW + 1, base - std::max(tH, 2.0f), left + (b + 1) * binW - 1, base,
                                Rgba{0.45f, 0.45f, 0.45f, 0.7f});
        }
        const Figures f = Summarise(cell->runs);
        c.Text(left + plotW + 8, y + rowH / 2 + 3, Percent(1 - f.success) + " not won", 12, kInk);
      }
      y += rowH;
    }
    y += 14;
  }
  return c.WritePng(path, error);
}
