#pragma once
// The statistics overlay's text: the renderer sits below text layout, so the program
// registers here how the overlay's text block is made and drawn.

// Hands the renderer a factory of overlay texts backed by a text block.
void RegisterTextOverlay();
