-- A later start (the tutorial has been seen) with an unfinished game stored: the daily bonus
-- and the continue offer are both due at the start.
INSERT OR REPLACE INTO prefs VALUES ('IsFirstPlay', 0, 0, NULL);
INSERT OR REPLACE INTO prefs VALUES ('UndoData', 1, NULL, '2-3-2-3-3-2-3-2-2-3-2-3-3-2-3-1/2-3-2-3-3-2-3-2-2-3-2-3-3-2-3-2');
INSERT OR REPLACE INTO prefs VALUES ('PrevScoreData', 1, NULL, '1230-1234567');
