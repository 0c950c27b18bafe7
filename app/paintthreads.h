#pragma once

// The toolkit's raster engine splits large fills and image conversions over the threads of the
// global thread pool and waits for them; a thread the system cannot start (no address space
// left after running out of memory) leaves that wait hanging for ever. Starts all of the pool's
// threads now, while there is memory, on small stacks, and keeps them for the life of the
// program, so that painting never needs a new thread.
void keepPaintThreadsRunning();
