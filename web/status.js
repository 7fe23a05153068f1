// window.gameStatus: the run's figures as the game last published them, for the page and its
// tests (contextLost is the page's own: the WebGL context is gone). Read-only: the game writes
// its own copy, the page sees getters.
(function () {
  var fields = {
    state: "loading", result: "", error: "", runnerX: 0, distance: 0, closetsFilled: 0, troop: 0,
    gatesPassed: 0, outfitsGathered: 0, outfitsHung: 0, garmentsIroned: 0, frames: 0, gameTime: 0,
    loads: 0, autopilot: false, contextLost: false
  };
  var view = {};
  Object.keys(fields).forEach(function (name) {
    Object.defineProperty(view, name, { enumerable: true, get: function () { return fields[name]; } });
  });
  Object.freeze(view);
  Object.defineProperty(window, "gameStatus", { value: view, writable: false, configurable: false, enumerable: true });
  Module.webStatus = { fields: fields, statePtr: 0, resultPtr: 0 };

  // window.gameUi(): where the game's buttons are, in CSS pixels of the page (left, top, width,
  // height, and alpha: how opaque it is), with the viewport and the safe-area insets they must keep to.
  Object.defineProperty(window, "gameUi", {
    enumerable: true,
    value: function () {
      var buttons = [];
      var canvas = Module.canvas;
      if (Module._web_ui_buttons && canvas.width > 0 && canvas.height > 0) {
        Module.webUiButtons = buttons;
        try { Module._web_ui_buttons(); } finally { Module.webUiButtons = null; }
      }
      var r = canvas.getBoundingClientRect();
      var kx = r.width / canvas.width, ky = r.height / canvas.height;
      return {
        viewport: { width: window.innerWidth, height: window.innerHeight },
        safeArea: Object.assign({}, Module.safeArea),
        buttons: buttons.map(function (b) {
          return {
            path: b.path, alpha: b.alpha, width: b.width * kx, height: b.height * ky,
            left: r.left + b.x * kx, top: r.top + (canvas.height - b.y - b.height) * ky
          };
        })
      };
    }
  });
})();
