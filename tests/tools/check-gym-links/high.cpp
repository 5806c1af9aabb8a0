int FromAbove() { return 41; }
