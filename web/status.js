// window.gameStatus: the run's figures as the game last published them, for the page and its
// tests. Read-only: the game writes its own copy, the page sees getters.
(function () {
  var fields = {
    state: "loading", result: "", error: "", runnerX: 0, distance: 0, closetsFilled: 0, troop: 0,
    gatesPassed: 0, outfitsGathered: 0, outfitsHung: 0, garmentsIroned: 0, frames: 0, gameTime: 0,
    loads: 0, autopilot: false
  };
  var view = {};
  Object.keys(fields).forEach(function (name) {
    Object.defineProperty(view, name, { enumerable: true, get: function () { return fields[name]; } });
  });
  Object.freeze(view);
  Object.defineProperty(window, "gameStatus", { value: view, writable: false, configurable: false, enumerable: true });
  Module.webStatus = { fields: fields, statePtr: 0, resultPtr: 0 };
})();
