-- A stored unfinished Stone-age game whose board is full with no move left: continuing it and
-- trying one move opens the no-more-moves screen at once. The tutorial has been seen.
CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER, text_value TEXT);
INSERT OR REPLACE INTO prefs VALUES ('IsFirstPlay', 0, 0, NULL);
INSERT OR REPLACE INTO prefs VALUES ('UndoData', 1, NULL, '2-3-2-3-3-2-3-2-2-3-2-3-3-2-3-1/2-3-2-3-3-2-3-2-2-3-2-3-3-2-3-2');
INSERT OR REPLACE INTO prefs VALUES ('PrevScoreData', 1, NULL, '1230-1234567');
