-- The starter content of the cutting program's working database (Cutting.db), run on the
-- tables the program itself creates. A material is named by its position in the library:
-- 0 ЛДСП 16 мм Белый, 1 ДВП 3,2 мм Белый, 2 МДФ 16 мм крашеный Белый, 3 ЛДСП 16 мм Дуб,
-- 4 ЛДСП 16 мм Орех. The names are those of the sheet materials of the starter price list:
-- BrvBase hands an order's parts over as the library's material of the same name.
INSERT INTO Materials (Nmb, Name, Cutwidth, Color, Texture, Cache) VALUES
 (1, 'ЛДСП 16 мм Белый', 4, '#e8e4dc', '', NULL),
 (2, 'ДВП 3,2 мм Белый', 3, '#c9a77c', '', NULL),
 (3, 'МДФ 16 мм крашеный Белый', 4, '#f2efe8', '', NULL),
 (4, 'ЛДСП 16 мм Дуб', 4, '#c8a46e', '', NULL),
 (5, 'ЛДСП 16 мм Орех', 4, '#8a5a3c', '', NULL);

-- The sheets to cut: one stack of each standard sheet, with 10 mm trimmed off every edge.
INSERT INTO Lists (Nmb, Material, X, Y, Cnt, Left, Rigth, Top, Bottom, Description) VALUES
 (1, 0, 2800, 2070, 10, 10, 10, 10, 10, 'Лист ЛДСП 2800x2070'),
 (2, 1, 2745, 1700, 5, 10, 10, 10, 10, 'Лист ДВП 2745x1700'),
 (3, 2, 2800, 2070, 5, 10, 10, 10, 10, 'Лист МДФ 2800x2070'),
 (4, 3, 2800, 2070, 5, 10, 10, 10, 10, 'Лист ЛДСП Дуб 2800x2070'),
 (5, 4, 2800, 2070, 5, 10, 10, 10, 10, 'Лист ЛДСП Орех 2800x2070');

-- The stock: whole sheets on the shelf.
INSERT INTO Rests (Nmb, Material, X, Y, Cnt, Left, Rigth, Top, Bottom, Description) VALUES
 (1, 0, 2800, 2070, 20, 10, 10, 10, 10, 'Лист ЛДСП 2800x2070'),
 (2, 1, 2745, 1700, 10, 10, 10, 10, 10, 'Лист ДВП 2745x1700'),
 (3, 2, 2800, 2070, 10, 10, 10, 10, 10, 'Лист МДФ 2800x2070'),
 (4, 3, 2800, 2070, 10, 10, 10, 10, 10, 'Лист ЛДСП Дуб 2800x2070'),
 (5, 4, 2800, 2070, 10, 10, 10, 10, 10, 'Лист ЛДСП Орех 2800x2070');
