// The solver module has no main of its own: the worker calls solvePosition.
