-- A language index outside the fourteen languages: the English table is loaded.
INSERT INTO prefs VALUES ('LocalizationIndex', 0, 20, NULL);
