// hit_water_trace.fx: a bullet mark left on a surface; the headless engine does not draw it
