// FordSpray_particle.fx: the fine spray over the ford's splash; the headless engine does not draw it
