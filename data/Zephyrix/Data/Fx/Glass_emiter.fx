// Glass_emiter.fx: a window pane bursting into shards; the headless engine does not draw it
