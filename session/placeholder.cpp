// Placeholder until the session layer lands; removed with its first source.
