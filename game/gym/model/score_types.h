#pragma once
// The score types the objects report points under. The scoreboard chains scores of one type
// (a bonus for each score of the same type in a row); an item's type is in its row of the
// kinds table, and each scorer takes its type from here.

// Never chains; breaks a chain (the power-up, personal training, disasters, cheats).
constexpr int kScoreUnchained = -1;
// Neither extends nor breaks a chain.
constexpr int kScorePayment = -2;
constexpr int kScoreColourMatch = 8;

constexpr int kScoreSeating = 1;
constexpr int kScoreTowel = 2;
constexpr int kScoreTowelRecycling = 3;
constexpr int kScoreWater = 4;
constexpr int kScoreBottleRecycling = 5;
constexpr int kScoreRepair = 9;
constexpr int kScoreTv = 10;
constexpr int kScoreRelationship = 11;
constexpr int kScoreCleaning = 12;
constexpr int kScoreJuice = 13;
constexpr int kScoreShower = 14;
