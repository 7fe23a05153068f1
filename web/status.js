// window.gameStatus: the run's figures as the game last published them, for the page and its
// tests (contextLost is the page's own: the WebGL context is gone; stopped: the game stopped at
// its ?frames=N limit; renderScale: the share of its pixel ratio the page draws at, lowered on a
// slow phone; digest: the run's digest so far, as the desktop's summary prints it).
// Read-only: the game writes its own copy, the page sees getters.
(function () {
  var fields = {
    state: "loading", result: "", error: "", runnerX: 0, distance: 0, closetsFilled: 0, troop: 0,
    gatesPassed: 0, outfitsGathered: 0, outfitsHung: 0, garmentsIroned: 0, frames: 0, gameTime: 0,
    loads: 0, autopilot: false, contextLost: false, stopped: false, renderScale: 1
  };
  var status = { fields: fields, statePtr: 0, resultPtr: 0, digestHigh: 0, digestLow: 0 };
  var view = {};
  Object.keys(fields).forEach(function (name) {
    Object.defineProperty(view, name, { enumerable: true, get: function () { return fields[name]; } });
  });
  var hex = function (n) { return ("0000000" + n.toString(16)).slice(-8); };
  Object.defineProperty(view, "digest", {
    enumerable: true, get: function () { return hex(status.digestHigh) + hex(status.digestLow); }
  });
  Object.freeze(view);
  Object.defineProperty(window, "gameStatus", { value: view, writable: false, configurable: false, enumerable: true });
  Module.webStatus = status;

  // window.gameUi(): where the game's buttons are, in CSS pixels of the page (left, top, width,
  // height of the area that takes their touches, and alpha: how opaque it is), its texts (the
  // same, with the text and pixels: the size it is drawn at, in CSS pixels), with the viewport,
  // the safe-area insets they must keep to and the drawing buffer's pixels per CSS pixel.
  Object.defineProperty(window, "gameUi", {
    enumerable: true,
    value: function () {
      var buttons = [], texts = [];
      var canvas = Module.canvas;
      if (Module._web_ui_buttons && canvas.width > 0 && canvas.height > 0) {
        Module.webUiButtons = buttons;
        Module.webUiTexts = texts;
        try { Module._web_ui_buttons(); } finally { Module.webUiButtons = Module.webUiTexts = null; }
      }
      var r = canvas.getBoundingClientRect();
      var kx = r.width / canvas.width, ky = r.height / canvas.height;
      var place = function (b) {
        return {
          path: b.path, alpha: b.alpha, width: b.width * kx, height: b.height * ky,
          left: r.left + b.x * kx, top: r.top + (canvas.height - b.y - b.height) * ky
        };
      };
      return {
        viewport: { width: window.innerWidth, height: window.innerHeight },
        safeArea: Object.assign({}, Module.safeArea),
        pixelRatio: canvas.width / Math.max(1, r.width),
        buttons: buttons.map(place),
        texts: texts.map(function (t) {
          return Object.assign(place(t), { text: t.text, pixels: t.pixels * ky });
        })
      };
    }
  });
})();
