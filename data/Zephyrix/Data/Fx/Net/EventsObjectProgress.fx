// EventsObjectProgress.fx: the progress shown above a network events object while a team works on it; the headless engine does not draw it
