#pragma once
// The game's main function until the game itself takes over: it sets the window's title and
// an 800x600 display and loops on events until the window's close button or a quit ends it.

class TPlatform;

int MinimalGameMain(TPlatform* platform, const char* commandLine);
