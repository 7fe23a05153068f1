/*
 * Spreads simulated runs over forked processes and gathers their outcomes through pipes. Run forks
 * the workers; each child plays its share through PlayJob, turns each outcome into one line with
 * Encode and sends it with WriteAll. The parent polls the pipes, cuts the bytes back into lines
 * and lets Decode fill the slot that the line's job number names. Encode and Decode must therefore
 * agree on the order of the fields. Success needs both exit code 0 from each worker and an outcome
 * for each job.
 */
#include "balance_jobs.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "balance_run.h"

// Nine significant digits bring a float back exactly. The cause goes last because it may contain
// spaces, and the newline ends the record.
std::string BalanceJobs::Encode(size_t job, const RunOutcome& r) {
  char line[512];
  std::snprintf(line, sizeof line, "%zu %" PRIu64 " %d %.9g %.9g %d %d %d %d %d %d %d %.9g %.9g %016" PRIx64 " %s\n", job,
                r.seed, static_cast<int>(r.end), r.distance, r.progress, r.closetsFilled, r.gatesPassed, r.outfitsHung,
                r.garmentsIroned, r.troop, r.score, r.stars, r.noticedAhead, r.gameTime, r.digest, r.cause.c_str());
  return line;
}

bool BalanceJobs::Decode(const std::string& line, size_t& job, RunOutcome& r) {
  int end = 0, used = 0;
  // %n adds nothing to sscanf's count, so 15 means that each field up to the digest was read; used
  // then marks where the cause starts. end is checked before it is cast to the enum.
  if (std::sscanf(line.c_str(), "%zu %" SCNu64 " %d %g %g %d %d %d %d %d %d %d %g %g %" SCNx64 " %n", &job, &r.seed,
                  &end, &r.distance, &r.progress, &r.closetsFilled, &r.gatesPassed, &r.outfitsHung, &r.garmentsIroned,
                  &r.troop, &r.score, &r.stars, &r.noticedAhead, &r.gameTime, &r.digest, &used) < 15 ||
      end < 0 || end > 2)
    return false;
  r.end = static_cast<RunOutcome::End>(end);
  r.cause = line.substr(static_cast<size_t>(used));
  while (!r.cause.empty() && (r.cause.back() == '\n' || r.cause.back() == '\r')) r.cause.pop_back();
  return true;
}

namespace {

RunOutcome PlayJob(const BalanceJobs::Job& j, float maxSeconds) {
  RunOutcome r = BalanceRun::Play(j.level, *j.model, j.seed, maxSeconds);
  if (r.cause.empty()) r.cause = "the level did not load";
  return r;
}

bool WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool BalanceJobs::Run(const std::vector<Job>& jobs, int workers, float maxSeconds, std::vector<RunOutcome>& out,
                      std::string& error) {
  out.assign(jobs.size(), RunOutcome{});
  if (workers <= 1) {
    for (size_t i = 0; i < jobs.size(); ++i) out[i] = PlayJob(jobs[i], maxSeconds);
    return true;
  }
  // Text still in these buffers would be copied into each child by fork and could be printed
  // twice.
  std::fflush(stdout);
  std::fflush(stderr);
  struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
  };
  std::vector<Worker> pool(static_cast<size_t>(workers));
  for (int w = 0; w < workers; ++w) {
    int fds[2];
    if (pipe(fds) != 0) {
      error = std::string("cannot make a pipe: ") + std::strerror(errno);
      return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
      error = std::string("cannot start a worker: ") + std::strerror(errno);
      return false;
    }
    if (pid == 0) {
      close(fds[0]);
      for (const Worker& other : pool)
        if (other.fd >= 0) close(other.fd);
      // With 3 workers, worker 1 plays jobs 1, 4, 7 and so on.
      for (size_t i = static_cast<size_t>(w); i < jobs.size(); i += static_cast<size_t>(workers))
        if (!WriteAll(fds[1], Encode(i, PlayJob(jobs[i], maxSeconds)))) _exit(1);
      _exit(0);
    }
    // The parent must drop its copy of the write end, or read would never report the end of the
    // worker's output.
    close(fds[1]);
    pool[static_cast<size_t>(w)].pid = pid;
    pool[static_cast<size_t>(w)].fd = fds[0];
  }
  std::vector<bool> got(jobs.size(), false);
  size_t open = pool.size();
  while (open > 0) {
    std::vector<pollfd> polls;
    for (const Worker& w : pool)
      if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      error = std::string("poll: ") + std::strerror(errno);
      return false;
    }
    for (Worker& w : pool) {
      if (w.fd < 0) continue;
      bool ready = false;
      for (const pollfd& p : polls)
        if (p.fd == w.fd && p.revents) ready = true;
      if (!ready) continue;
      char buf[4096];
      const ssize_t n = read(w.fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(w.fd);
        w.fd = -1;
        --open;
        continue;
      }
      w.pending.append(buf, static_cast<size_t>(n));
      // A read can stop in mid-line, so the rest waits in pending for the next one.
      for (size_t nl; (nl = w.pending.find('\n')) != std::string::npos;) {
        size_t job = 0;
        RunOutcome r;
        if (Decode(w.pending.substr(0, nl + 1), job, r) && job < jobs.size()) {
          out[job] = r;
          got[job] = true;
        }
        w.pending.erase(0, nl + 1);
      }
    }
  }
  bool ok = true;
  // Reaping comes after the pipes are drained: a worker stuck on a full pipe could not exit.
  for (const Worker& w : pool) {
    int status = 0;
    if (waitpid(w.pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
  }
  for (bool g : got) ok = ok && g;
  if (!ok) error = "a worker died before it played all its runs";
  return ok;
}
