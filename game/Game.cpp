// The game's component registrations arrive with the engine's scene layer.
