// FordSplash_emiter.fx: the splash thrown up where a rider crosses the ford; the headless engine does not draw it
