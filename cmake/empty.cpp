// An area with no code yet still forms a library.
