-- An unfinished game with two level-2 buildings side by side at the board's top corner, right
-- under the hint strip; the tutorial has been seen and the day's bonus taken.
INSERT INTO prefs VALUES ('UndoData', 1, NULL, '3-0-0-0-0-0-0-0-0-0-0-0-0-0-2-2/3-0-0-0-0-0-0-0-0-0-0-0-0-0-2-2');
INSERT INTO prefs VALUES ('PrevScoreData', 1, NULL, '0-0');
INSERT INTO prefs VALUES ('IsFirstPlay', 0, 0, NULL);
INSERT INTO prefs VALUES ('DailyBonusTime', 1, NULL, '2026-06-15 00:00:00');
