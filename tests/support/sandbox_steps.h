#pragma once
// The driver's steps from the main menu of a first start into a new sandbox: the campaign the menu
// recommends once is declined, the third set-up chosen, and the play mode waited for.
namespace Play {
inline constexpr char kMenuToSandbox[] =
    "click GUI_MainMenu Sandbox 1 30\n"
    "click GUI_Alert yes 1 30\n"
    "frames 10\n"
    "click GUI_MainMenu Sandbox 1 30\n"
    "click GUI_SandboxSetup bs3 1 30\n"
    "wait state GameState 60\n"
    "wait mode 1 300\n";
}  // namespace Play
