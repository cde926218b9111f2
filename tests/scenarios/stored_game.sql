-- An unfinished Stone-age game of three states, stored at the last pause; the tutorial was seen.
INSERT INTO prefs VALUES ('UndoData', 1, NULL,
  '0-0-0-0-0-0-2-0-0-0-0-0-0-0-2-0/0-0-3-0-0-0-0-0-0-0-0-0-0-0-0-2/0-2-0-3-0-0-0-0-0-0-0-0-0-0-0-2');
INSERT INTO prefs VALUES ('PrevScoreData', 1, NULL, '0-4-8');
INSERT INTO prefs VALUES ('IsFirstPlay', 0, 0, NULL);
-- Today's daily bonus was taken already.
INSERT INTO prefs VALUES ('DailyBonusTime', 1, NULL, '2026-06-15 00:00:00');
