#pragma once
// The QtTest classes of this program, each run by the one main.

int RunWindowTest(int argc, char** argv);
int RunCommandsTest(int argc, char** argv);
int RunSaveDialogTest(int argc, char** argv);
int RunLifecycleTest(int argc, char** argv);
int RunDesktopTest(int argc, char** argv);
