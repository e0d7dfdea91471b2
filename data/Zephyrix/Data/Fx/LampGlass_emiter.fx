// LampGlass_emiter.fx: an oil lamp's breaking glass; the headless engine does not draw it
