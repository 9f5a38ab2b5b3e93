// Placeholder until the session layer's first source lands.
