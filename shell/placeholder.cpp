// Replaced by the shell foundation.
