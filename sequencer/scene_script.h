// The fixed running order of the show, between start-up and shutdown.
#pragma once

// Plays every scene in order: the opener held 8 s, the splash with its
// dissolve, the wireframe over the backdrop, a fade, the eight slides with
// their dissolves, the prompt, the fire, a fade, the three credits pictures
// each faded out, and the credits text held 5 s.
void RunSceneScript();
