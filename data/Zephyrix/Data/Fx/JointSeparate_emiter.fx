// JointSeparate_emiter.fx: sparks where two rail trolleys knock apart; the headless engine does not draw it
