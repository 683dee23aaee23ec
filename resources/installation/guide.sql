-- The starter content of the guide database (prototypes.db) of a new installation, run on
-- the database that the program's own creator has made. Prices are in roubles, the currency
-- rate of a new installation being 1.

-- Units. Part materials are measured by the unit's number: 1 by length, 2 by area, 3 by volume.
INSERT INTO Units (UnitsID, UnitsName, UnitsOkr, UnitsType) VALUES
 (1, 'м.п.', 0.01, 'Длина'),
 (2, 'м²', 0.01, 'Площадь'),
 (3, 'м³', 0.001, 'Объем'),
 (4, 'шт', 1, 'Количество'),
 (5, 'компл', 1, 'Количество');

-- Material types.
INSERT INTO Materials (MaterialID, Name) VALUES
 (1, 'ЛДСП'), (2, 'ДВП'), (3, 'МДФ'), (4, 'Кромка'), (5, 'Фурнитура'), (6, 'Двери и окна'),
 (7, 'Профили');

-- The material price list. Purposes: 1 part material, 2 fittings, 3 processing, 4 size type.
-- The formula of a sheet material adds the cutting waste to the area of the parts.
INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID, Articul, Price, Formula) VALUES
 (1, 1, 1, 'ЛДСП 16 мм Белый', 2, 'L16-W', 780, 'SD*1.15'),
 (2, 1, 1, 'ЛДСП 16 мм Дуб', 2, 'L16-O', 860, 'SD*1.15'),
 (3, 1, 1, 'ЛДСП 16 мм Орех', 2, 'L16-N', 890, 'SD*1.15'),
 (4, 1, 2, 'ДВП 3,2 мм Белый', 2, 'D3-W', 220, 'SD*1.1'),
 (5, 1, 3, 'МДФ 16 мм крашеный Белый', 2, 'M16-W', 2600, 'SD*1.15'),
 (6, 3, 4, 'Кромка ПВХ 0,4 мм Белая', 1, 'K04-W', 18, ''),
 (7, 3, 4, 'Кромка ПВХ 2 мм Белая', 1, 'K2-W', 45, ''),
 (8, 2, 5, 'Петля мебельная с доводчиком', 4, 'P-110', 180, ''),
 (9, 2, 5, 'Ручка-скоба 128 мм', 4, 'R-128', 150, ''),
 (10, 2, 5, 'Опора регулируемая', 4, 'O-100', 40, ''),
 (11, 2, 5, 'Полкодержатель', 4, 'PD-5', 5, ''),
 (12, 2, 5, 'Навес для шкафа', 4, 'N-2', 60, ''),
 (13, 2, 5, 'Конфирмат 7x50', 4, 'K-750', 3, ''),
 (14, 2, 7, 'Профиль направляющий для шкафа-купе', 1, 'PR-K', 420, ''),
 (15, 2, 7, 'Комплект роликов двери-купе', 5, 'RK-1', 650, ''),
 (16, 2, 6, 'Окно ПВХ двухкамерное', 2, 'OK-2', 6500, ''),
 (17, 2, 6, 'Ручка дверная с защелкой', 4, 'RD-1', 1200, ''),
 (18, 2, 6, 'Петля дверная', 4, 'PD-1', 250, ''),
 (19, 4, 6, 'Дверное полотно', 4, 'DP-2000', 0, ''),
 (20, 2, 6, 'Коробка дверная', 5, 'KD-1', 2300, ''),
 (21, 2, 6, 'Наличник дверной', 5, 'ND-1', 900, ''),
 (22, 2, 6, 'Подоконник ПВХ 300 мм', 1, 'PO-300', 850, ''),
 (23, 2, 5, 'Кронштейн для полки', 4, 'KP-150', 90, '');

-- Door leaves are sold in standard sizes (width x height x thickness), 40 mm thick as the
-- door prototype builds its leaf.
INSERT INTO PriceTr (PriceTrID, PriceID, TpX, TpY, TpZ, Price) VALUES
 (1, 19, 600, 2000, 40, 4900),
 (2, 19, 700, 2000, 40, 5100),
 (3, 19, 800, 2000, 40, 5300),
 (4, 19, 900, 2000, 40, 5600);

-- Edge banding: a part's processing columns name these operations; each consumes its edge
-- tape by the edged length of the part (an empty formula takes LK).
INSERT INTO ProcessingTypes (ProcessingTypeID, Name, Sort, ShpFlag) VALUES (1, 'Кромка', 1, 0);
INSERT INTO ProcessingBase (ProcessingBaseID, ProcessingTypeID, Name, Description, ReportName) VALUES
 (1, 1, 'К04', 'Кромка ПВХ 0,4 мм', 'кромка 0,4'),
 (2, 1, 'К2', 'Кромка ПВХ 2 мм', 'кромка 2');
INSERT INTO ProcessingCalc (ProcessingCalcID, ProcessingBaseID, PriceID, Code, Formula) VALUES
 (1, 1, 6, '1', ''),
 (2, 2, 7, '1', '');

-- Constants of every formula: the shares of the workshop's work in the price.
INSERT INTO Constants (ConstantsID, Sort, Name, Value, Prompt) VALUES
 (1, 1, 'KWork', 0.35, 'Изготовление: доля от стоимости материалов'),
 (2, 2, 'KMount', 0.1, 'Сборка и установка: доля от стоимости материалов'),
 (3, 3, 'DoorMount', 2500, 'Установка двери, руб.'),
 (4, 4, 'WindowMount', 1800, 'Монтаж окна за кв. м, руб.');

-- Prototype libraries: the sliding-door wardrobes, and the shared elements offered with
-- every catalogue.
INSERT INTO ProtoLib (ProtoLibID, ProtoLibSort, ProtoLibName, ProtoLibCaption, ProtoSubPath, Share) VALUES
 (1, 1, 'kupe', 'Шкафы-купе', 'Шкафы-купе/', 0),
 (2, 2, 'share', 'Общие элементы', 'Общие элементы/', 1);

INSERT INTO Catalogs (CatalogID, Sort, Name, Firm, Country, Description, PrototypeLibraryID) VALUES
 (1, 1, 'Корпусная мебель', 'Своя мастерская', 'Россия', 'Шкафы, шкафы-купе, полки, двери и окна', 1);
INSERT INTO CatalogItems (CatalogItemsID, CatalogID, SortItem, BasePrice, ItemName, Article, Sym, Top, PicName) VALUES
 (1, 1, 1, 4500, 'Тумба прикроватная 450x400x500', 'TP-450', 0, 0, ''),
 (2, 1, 2, 6900, 'Комод 800x450x850', 'KM-800', 0, 0, ''),
 (3, 1, 3, 3200, 'Полка книжная 800x250x900', 'PK-800', 0, 0, ''),
 (4, 1, 4, 2900, 'Зеркало 600x900 в раме', 'ZR-600', 0, 0, '');
INSERT INTO CatalogItemsMode (CatalogItemsModeID, SortMode, Name) VALUES (1, 1, 'Отделка');
INSERT INTO CatalogModifications (CatalogModificationsID, CatalogID, Sort, CatalogItemsModeID, Name, Coeff) VALUES
 (1, 1, 1, 1, 'ЛДСП', 0),
 (2, 1, 2, 1, 'МДФ крашеный', 25);
-- Model groups of the catalogue: folders of the models folder for the editor's catalogue.
INSERT INTO Groups (GroupID, CatalogID, Name, Path) VALUES
 (1, 1, 'Мебель', 'Мебель/'),
 (2, 1, 'Декор', 'Декор/');

-- View presets: the pictures that a saved project makes for the order. The front view looks
-- at the furniture through the front wall: it shows its own set of kinds (CurrFilter 0), the
-- walls, the level line and the grids left out (ViewItems, TransparencyFlag 1), so that the
-- furniture is what the picture frames; dimensions and texts stay hidden as in a new view.
INSERT INTO Views (ViewID, Srt, Name, CurrView, XV, YV, ZV, Persp, CurrFilter) VALUES
 (1, 1, 'Общий вид', 1, 0, 0, 0, 1, 1),
 (2, 2, 'Спереди', 0, 0, -1, 0, 0, 0);
INSERT INTO ViewItems (ViewItems, ViewID, ViewItemCode, TransparencyFlag) VALUES
 (1, 2, 0, 1), (2, 2, 1, 1), (3, 2, 2, 1), (4, 2, 3, 1), (5, 2, 19, 1), (6, 2, 20, 1);

-- Prototypes. The object macro (ProtoOMacro) builds the piece in the editor; the drawing
-- macro (ProtoDMacro) builds it through the object macro and writes the item's drawings,
-- which the edge cards print. Both are files of the library folder with the suffix .smac.
INSERT INTO Proto (ProtoID, ProtoLibName, ProtoSort, ProtoName, ProtoPic, ProtoDMacro, ProtoOMacro) VALUES
 (1, 'share', 1, 'Шкаф напольный', 'Шкаф напольный.png', 'Шкаф напольный (чертежи)', 'Шкаф напольный'),
 (2, 'share', 2, 'Шкаф навесной', 'Шкаф навесной.png', 'Шкаф навесной (чертежи)', 'Шкаф навесной'),
 (3, 'share', 3, 'Полка навесная', 'Полка навесная.png', 'Полка навесная (чертежи)', 'Полка навесная'),
 (4, 'share', 4, 'Дверь межкомнатная', 'Дверь межкомнатная.png', 'Дверь межкомнатная (чертежи)', 'Дверь межкомнатная'),
 (5, 'share', 5, 'Окно', 'Окно.png', 'Окно (чертежи)', 'Окно'),
 (10, 'kupe', 1, 'Шкаф-купе', 'Шкаф-купе.png', 'Шкаф-купе (чертежи)', 'Шкаф-купе');

-- Parameters. Types: 1 size, 2 quantity, 3 yes/no, 4 one of a set of values.
INSERT INTO ProtoPar (ParID, ProtoID, ParSort, ParName, ParPromt, ParType, DefValue, MinValue, MaxValue) VALUES
 (101, 1, 1, 'S', 'Ширина, мм', 1, 600, 300, 1200),
 (102, 1, 2, 'H', 'Высота, мм', 1, 820, 600, 900),
 (103, 1, 3, 'G', 'Глубина, мм', 1, 560, 300, 600),
 (104, 1, 4, 'N', 'Количество полок', 2, 1, 0, 4),
 (105, 1, 5, 'Mat', 'Материал корпуса', 4, 1, NULL, NULL),
 (201, 2, 1, 'S', 'Ширина, мм', 1, 600, 300, 1000),
 (202, 2, 2, 'H', 'Высота, мм', 1, 720, 300, 900),
 (203, 2, 3, 'G', 'Глубина, мм', 1, 300, 250, 350),
 (204, 2, 4, 'N', 'Количество полок', 2, 1, 0, 3),
 (205, 2, 5, 'Mat', 'Материал корпуса', 4, 1, NULL, NULL),
 (301, 3, 1, 'S', 'Длина, мм', 1, 800, 400, 1200),
 (302, 3, 2, 'G', 'Глубина, мм', 1, 250, 150, 300),
 (303, 3, 3, 'Z', 'Высота установки, мм', 1, 1500, 900, 2000),
 (304, 3, 4, 'Mat', 'Материал', 4, 1, NULL, NULL),
 (401, 4, 1, 'S', 'Ширина полотна, мм', 4, 800, NULL, NULL),
 (402, 4, 2, 'Side', 'Открывание', 4, 1, NULL, NULL),
 (501, 5, 1, 'S', 'Ширина, мм', 1, 1200, 400, 2400),
 (502, 5, 2, 'H', 'Высота, мм', 1, 1400, 600, 2000),
 (503, 5, 3, 'Sill', 'Высота подоконника, мм', 1, 850, 600, 1200),
 (1001, 10, 1, 'S', 'Ширина, мм', 1, 1800, 1200, 3000),
 (1002, 10, 2, 'H', 'Высота, мм', 1, 2400, 2000, 2700),
 (1003, 10, 3, 'G', 'Глубина, мм', 1, 600, 450, 700),
 (1004, 10, 4, 'Doors', 'Количество дверей', 2, 2, 2, 4),
 (1005, 10, 5, 'Mat', 'Материал корпуса и дверей', 4, 1, NULL, NULL);

-- The values of the set parameters. A material is chosen by its price list row.
INSERT INTO ProtoParSubst (ProtoParSubstID, ParID, SubstSort, TValue, Value) VALUES
 (1, 105, 1, 'ЛДСП Белый', 1), (2, 105, 2, 'ЛДСП Дуб', 2), (3, 105, 3, 'ЛДСП Орех', 3),
 (4, 205, 1, 'ЛДСП Белый', 1), (5, 205, 2, 'ЛДСП Дуб', 2), (6, 205, 3, 'ЛДСП Орех', 3),
 (7, 304, 1, 'ЛДСП Белый', 1), (8, 304, 2, 'ЛДСП Дуб', 2), (9, 304, 3, 'ЛДСП Орех', 3),
 (10, 401, 1, '600', 600), (11, 401, 2, '700', 700), (12, 401, 3, '800', 800), (13, 401, 4, '900', 900),
 (14, 402, 1, 'Левое', 0), (15, 402, 2, 'Правое', 1),
 (16, 1005, 1, 'ЛДСП Белый', 1), (17, 1005, 2, 'ЛДСП Дуб', 2), (18, 1005, 3, 'ЛДСП Орех', 3);

-- Parts cut from sheets. RMatID gives the material as a formula (the set parameter Mat, or
-- a price list row); XD x YD is the part's face, ZD its thickness, DCnt the count. KrCode
-- counts the edged sides (edges along Y, plus three for each edge along X); CB1 names the
-- edge banding operation.
INSERT INTO ProtoDet (ProtoDetID, ProtoID, SortD, DCh, DetName, PMatID, RMatID, XD, YD, ZD, SpD, KrCode, LKr, LBk, DCnt, XZ, YZ, ZZ, SpZ, ZCnt, CB1) VALUES
 (1, 1, 1, 1, 'Боковина', 0, 'Mat', 'H', 'G-4', '16', '', '3', '', '', '2', '', '', '', '', '', '1'),
 (2, 1, 2, 1, 'Дно', 0, 'Mat', 'S-32', 'G-4', '16', '', '3', '', '', '1', '', '', '', '', '', '1'),
 (3, 1, 3, 1, 'Крышка', 0, 'Mat', 'S-32', 'G-4', '16', '', '3', '', '', '1', '', '', '', '', '', '1'),
 (4, 1, 4, 1, 'Цоколь', 0, 'Mat', 'S-32', '100', '16', '', '0', '', '', '1', '', '', '', '', '', ''),
 (5, 1, 5, 1, 'Полка', 0, 'Mat', 'S-34', 'G-24', '16', '', '3', '', '', 'N', '', '', '', '', '', '1'),
 (6, 1, 6, 1, 'Задняя стенка', 0, '4', 'H-104', 'S-4', '3.2', '', '0', '', '', '1', '', '', '', '', '', ''),
 (7, 1, 7, 1, 'Дверь', 0, 'Mat', 'H-104', 'S > 600 ? S/2-3 : S-4', '16', '', '8', '', '', 'S > 600 ? 2 : 1', '', '', '', '', '', '2'),
 (11, 2, 1, 1, 'Боковина', 0, 'Mat', 'H', 'G-4', '16', '', '3', '', '', '2', '', '', '', '', '', '1'),
 (12, 2, 2, 1, 'Дно', 0, 'Mat', 'S-32', 'G-4', '16', '', '3', '', '', '1', '', '', '', '', '', '1'),
 (13, 2, 3, 1, 'Крышка', 0, 'Mat', 'S-32', 'G-4', '16', '', '3', '', '', '1', '', '', '', '', '', '1'),
 (14, 2, 4, 1, 'Полка', 0, 'Mat', 'S-34', 'G-24', '16', '', '3', '', '', 'N', '', '', '', '', '', '1'),
 (15, 2, 5, 1, 'Задняя стенка', 0, '4', 'H-4', 'S-4', '3.2', '', '0', '', '', '1', '', '', '', '', '', ''),
 (16, 2, 6, 1, 'Дверь', 0, 'Mat', 'H-4', 'S > 600 ? S/2-3 : S-4', '16', '', '8', '', '', 'S > 600 ? 2 : 1', '', '', '', '', '', '2'),
 (21, 3, 1, 1, 'Полка', 0, 'Mat', 'S', 'G', '16', '', '5', '', '', '1', '', '', '', '', '', '1'),
 (31, 10, 1, 1, 'Боковина', 0, 'Mat', 'H', 'G-4', '16', '', '3', '', '', '2', '', '', '', '', '', '1'),
 (32, 10, 2, 1, 'Крыша', 0, 'Mat', 'S-32', 'G-4', '16', '', '3', '', '', '1', '', '', '', '', '', '1'),
 (33, 10, 3, 1, 'Дно', 0, 'Mat', 'S-32', 'G-4', '16', '', '3', '', '', '1', '', '', '', '', '', '1'),
 (34, 10, 4, 1, 'Цоколь', 0, 'Mat', 'S-32', '80', '16', '', '0', '', '', '2', '', '', '', '', '', ''),
 (35, 10, 5, 1, 'Стойка', 0, 'Mat', 'H-112', 'G-104', '16', '', '3', '', '', 'Doors-1', '', '', '', '', '', '1'),
 (36, 10, 6, 1, 'Полка', 0, 'Mat', '(S-32-16*(Doors-1))/Doors-2', 'G-124', '16', '', '3', '', '', '3*Doors', '', '', '', '', '', '1'),
 (37, 10, 7, 1, 'Задняя стенка', 0, '4', 'H-84', '(S-4)/Doors', '3.2', '', '0', '', '', 'Doors', '', '', '', '', '', ''),
 (38, 10, 8, 1, 'Дверь', 0, 'Mat', 'H-150', '(S-32+30*(Doors-1))/Doors', '16', '', '8', '', '', 'Doors', '', '', '', '', '', '2');

-- Pieces sold in standard sizes: the door leaf of the door's width, 2000 mm high, 40 mm thick.
INSERT INTO ProtoTDet (ProtoTDetID, ProtoID, SortD, DCh, DetName, PMatID, RMatID, XD, YD, ZD, DCnt, DCalcType) VALUES
 (1, 4, 1, 1, 'Дверное полотно', 0, '19', 'S', '2000', '40', '1', 0);

-- Fittings: RMatID is the price list row, UnID its unit, FCount the quantity formula.
INSERT INTO ProtoFurn (ProtoFurnID, ProtoID, SortD, FCh, PMatID, RMatID, UnID, FCount) VALUES
 (1, 1, 1, 1, 0, '8', 4, '(S > 600 ? 2 : 1) * 2'),
 (2, 1, 2, 1, 0, '9', 4, 'S > 600 ? 2 : 1'),
 (3, 1, 3, 1, 0, '10', 4, '4'),
 (4, 1, 4, 1, 0, '11', 4, '4*N'),
 (5, 1, 5, 1, 0, '13', 4, '12'),
 (11, 2, 1, 1, 0, '8', 4, '(S > 600 ? 2 : 1) * 2'),
 (12, 2, 2, 1, 0, '9', 4, 'S > 600 ? 2 : 1'),
 (13, 2, 3, 1, 0, '12', 4, '2'),
 (14, 2, 4, 1, 0, '11', 4, '4*N'),
 (15, 2, 5, 1, 0, '13', 4, '8'),
 (21, 3, 1, 1, 0, '23', 4, '2'),
 (31, 4, 1, 1, 0, '20', 5, '1'),
 (32, 4, 2, 1, 0, '21', 5, '2'),
 (33, 4, 3, 1, 0, '17', 4, '1'),
 (34, 4, 4, 1, 0, '18', 4, '2'),
 (41, 5, 1, 1, 0, '16', 2, 'S*H/1000000'),
 (42, 5, 2, 1, 0, '22', 1, '(S+100)/1000'),
 (51, 10, 1, 1, 0, '14', 1, '2*(S-32)/1000'),
 (52, 10, 2, 1, 0, '15', 5, 'Doors'),
 (53, 10, 3, 1, 0, '10', 4, '6'),
 (54, 10, 4, 1, 0, '11', 4, '12*Doors'),
 (55, 10, 5, 1, 0, '13', 4, '24');

-- Costing: Summat is the sum of the item's materials specification.
INSERT INTO ProtoCalc (CalcID, ProtoID, Code, CalcName, Formula) VALUES
 (1, 1, '1', 'Материалы и фурнитура', 'Summat'),
 (2, 1, '2', 'Изготовление', 'Summat*KWork'),
 (3, 1, '3', 'Сборка', 'Summat*KMount'),
 (11, 2, '1', 'Материалы и фурнитура', 'Summat'),
 (12, 2, '2', 'Изготовление', 'Summat*KWork'),
 (13, 2, '3', 'Сборка и навеска', 'Summat*KMount'),
 (21, 3, '1', 'Материалы и фурнитура', 'Summat'),
 (22, 3, '2', 'Изготовление', 'Summat*KWork'),
 (31, 4, '1', 'Дверной блок', 'Summat'),
 (32, 4, '2', 'Установка', 'DoorMount'),
 (41, 5, '1', 'Окно и подоконник', 'Summat'),
 (42, 5, '2', 'Монтаж', 'WindowMount*S*H/1000000'),
 (51, 10, '1', 'Материалы и фурнитура', 'Summat'),
 (52, 10, '2', 'Изготовление', 'Summat*KWork'),
 (53, 10, '3', 'Сборка', 'Summat*KMount');
