// Calls a function the other library defines.
int FromAbove();
int Below() { return FromAbove() + 1; }
