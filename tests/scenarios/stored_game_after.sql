SELECT key || ' = ' || text_value FROM prefs WHERE key IN ('UndoData', 'PrevScoreData') ORDER BY key;
