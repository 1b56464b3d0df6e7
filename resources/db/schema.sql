-- The supplied database of Tamlo. The program opens this file but never creates
-- it nor any table. Money columns hold ten-thousandths of a currency unit;
-- dates are 'YYYY-MM-DD', date-times 'YYYY-MM-DDTHH:MM:SS'; yes/no is 0 or 1.

PRAGMA user_version = 1;

-- One dog entered in the show.
CREATE TABLE Psi (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Cislo INTEGER DEFAULT 0,
    Jmeno TEXT,
    ChovnaStanice TEXT,
    PlemenoID INTEGER DEFAULT 0,
    BarvaID INTEGER DEFAULT 0,
    PohlaviPes INTEGER NOT NULL DEFAULT 0 CHECK (PohlaviPes IN (0, 1)),
    DatumNar TEXT,
    Trida INTEGER DEFAULT 0,
    PK TEXT,
    Otec TEXT,
    Matka TEXT,
    Chovatel TEXT,
    Poznamka TEXT,
    PrvniUzaverka INTEGER NOT NULL DEFAULT 0 CHECK (PrvniUzaverka IN (0, 1)),
    PrvniPes INTEGER NOT NULL DEFAULT 0 CHECK (PrvniPes IN (0, 1)),
    MajitelID INTEGER DEFAULT 0
) STRICT;
CREATE INDEX Psi_PlemenoID ON Psi (PlemenoID);
CREATE INDEX Psi_MajitelID ON Psi (MajitelID);

-- One owner (exhibitor).
CREATE TABLE Majitele (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Jmeno TEXT,
    Prijmeni TEXT,
    Ulice TEXT,
    Mesto TEXT,
    PSC INTEGER DEFAULT 0,
    Stat TEXT,
    Telefon TEXT,
    Email TEXT DEFAULT ''
) STRICT;

-- One breed of the FCI list, or an own sub-group of a breed (Parent <> 0).
CREATE TABLE Plemena (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Nazev TEXT,
    NazevOrig TEXT,
    FCI INTEGER NOT NULL DEFAULT 0,
    Parent INTEGER NOT NULL DEFAULT 0,
    Vlastni INTEGER NOT NULL DEFAULT 0 CHECK (Vlastni IN (0, 1)),
    Pouzivat INTEGER NOT NULL DEFAULT 0 CHECK (Pouzivat IN (0, 1)),
    ID_Kruhu INTEGER NOT NULL DEFAULT 0
) STRICT;
CREATE INDEX Plemena_ID_Kruhu ON Plemena (ID_Kruhu);

-- One judging ring.
CREATE TABLE Kruhy (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Nazev TEXT,
    JmenoRozhodciho TEXT
) STRICT;

-- Code lists: coat colours and awards.
CREATE TABLE Barvy (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Nazev TEXT
) STRICT;

CREATE TABLE Oceneni (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Nazev TEXT
) STRICT;

-- Award given to a dog.
CREATE TABLE PsiOceneni (
    IDPsa INTEGER NOT NULL,
    IDOceneni INTEGER NOT NULL
) STRICT;
CREATE INDEX PsiOceneni_IDPsa ON PsiOceneni (IDPsa);

-- One competition; Cena is a whole amount of the main currency.
CREATE TABLE Souteze (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Nazev TEXT,
    NazevPar1 TEXT,
    NazevPar2 TEXT,
    Parova INTEGER NOT NULL DEFAULT 0 CHECK (Parova IN (0, 1)),
    Cena INTEGER
) STRICT;

-- Dog registered in a competition.
CREATE TABLE Vazby_Souteze (
    ID_Souteze INTEGER NOT NULL,
    ID_Psa INTEGER NOT NULL
) STRICT;
CREATE INDEX Vazby_Souteze_ID_Psa ON Vazby_Souteze (ID_Psa);
CREATE INDEX Vazby_Souteze_ID_Souteze ON Vazby_Souteze (ID_Souteze);

-- One show with its entry fees (whole amounts of the main currency) by
-- closing date (I, II), fee class (1-9) and first or further dog (D1, D2).
CREATE TABLE Vystavy (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Nazev TEXT,
    Uzaverka1 TEXT,
    Uzaverka2 TEXT,
    PoplatkyIClass1D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass1D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass2D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass2D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass3D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass3D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass4D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass4D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass5D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass5D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass6D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass6D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass7D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass7D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass8D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass8D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass9D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIClass9D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass1D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass1D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass2D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass2D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass3D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass3D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass4D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass4D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass5D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass5D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass6D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass6D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass7D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass7D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass8D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass8D2 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass9D1 INTEGER NOT NULL DEFAULT 0,
    PoplatkyIIClass9D2 INTEGER NOT NULL DEFAULT 0
) STRICT;

-- Dog entered in a show.
CREATE TABLE PsiVeVystavach (
    PesID INTEGER NOT NULL,
    VystavaID INTEGER NOT NULL
) STRICT;
CREATE INDEX PsiVeVystavach_PesID ON PsiVeVystavach (PesID);

-- One payment received for a dog; Kc = Castka x Kurs in the main currency.
CREATE TABLE Uhrady (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_Psa INTEGER NOT NULL,
    Datum TEXT,
    Castka INTEGER NOT NULL DEFAULT 0,
    Mena INTEGER NOT NULL DEFAULT 0,
    Kurs INTEGER NOT NULL DEFAULT 0,
    Kc INTEGER NOT NULL DEFAULT 0,
    Uhrada INTEGER NOT NULL DEFAULT 0,
    Ucet TEXT,
    Printed INTEGER NOT NULL DEFAULT 0 CHECK (Printed IN (0, 1))
) STRICT;
CREATE INDEX Uhrady_ID_Psa ON Uhrady (ID_Psa);
CREATE INDEX Uhrady_Mena ON Uhrady (Mena);

-- One currency; Kurs = units of the main currency per unit of this one.
CREATE TABLE Meny (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Nazev TEXT,
    Zkratka TEXT,
    Kurs INTEGER NOT NULL DEFAULT 10000,
    Hlavni INTEGER NOT NULL DEFAULT 0 CHECK (Hlavni IN (0, 1))
) STRICT;

-- Show-wide values, one row: the show date (Null = not set).
CREATE TABLE Ostatni (
    DatumVystavy TEXT
) STRICT;
