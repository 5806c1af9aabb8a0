#pragma once
// The engine's test frame: a main function for checking the window layer on a real display
// without the game's data. It sets the window's title and an 800x600 display and loops on
// events until the window's close button or a quit ends it.

class TPlatform;

int TestFrameMain(TPlatform* platform, const char* commandLine);
