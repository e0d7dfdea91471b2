// ai_bum_sequence.fx: the puff an AI rider vanishes in; the headless engine does not draw it
