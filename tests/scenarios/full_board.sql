-- An unfinished game on a full board, no move left; the tutorial has been seen and the day's
-- bonus taken.
INSERT OR REPLACE INTO prefs VALUES ('IsFirstPlay', 0, 0, NULL);
INSERT OR REPLACE INTO prefs VALUES ('DailyBonusTime', 1, NULL, '2026-06-15 00:00:00');
INSERT OR REPLACE INTO prefs VALUES ('UndoData', 1, NULL, '2-3-2-3-3-2-3-2-2-3-2-3-3-2-3-1/2-3-2-3-3-2-3-2-2-3-2-3-3-2-3-2');
INSERT OR REPLACE INTO prefs VALUES ('PrevScoreData', 1, NULL, '1230-1234567');
