// Placeholder until the market layer lands; removed with its first source.
