// Placeholder until the trading layer lands; removed with its first source.
