#pragma once
class App;

// The main loop whose running level window.gameUi() reports on.
void ProbeUiOf(App& app);
