-- A small EPSG dataset in the dataset's Access table layout, made to show one import
-- behaviour per few rows: units with and without factors, ellipsoids given each way,
-- base-system chains, complete and incomplete projection parameter sets, and Helmert
-- transformations in several units and both rotation conventions. Rows are inserted
-- out of code order where the import must sort them. Column types are SQLite's, as a
-- converted dataset declares them.

CREATE TABLE [Unit of Measure] (
  UOM_CODE INTEGER, UNIT_OF_MEAS_NAME TEXT, UNIT_OF_MEAS_TYPE TEXT,
  TARGET_UOM_CODE INTEGER, FACTOR_B REAL, FACTOR_C REAL, REMARKS TEXT);
INSERT INTO [Unit of Measure] VALUES
  (9001, 'metre', 'length', 9001, 1, 1, NULL),
  (9003, 'US survey foot', 'length', 9001, 12, 39.37, NULL),
  (1025, 'millimetre', 'length', 9001, 1, 1000, NULL),
  (9002, 'foot', 'length', 9001, 0.3048, 1, NULL),
  (9036, 'kilometre', 'length', 9001, 1000, 1, NULL),
  (1033, 'centimetre', 'length', 9001, 1, 100, NULL),
  (9093, 'Statute mile', 'length', 9001, 1609.344, 1, NULL),
  (9096, 'yard', 'length', 9001, 0.9144, 1, NULL),
  (9101, 'radian', 'angle', 9101, 1, 1, NULL),
  (9102, 'degree', 'angle', 9101, 3.14159265358979, 180, NULL),
  (9104, 'arc-second', 'angle', 9101, 3.14159265358979, 648000, NULL),
  (9105, 'grad', 'angle', 9101, 3.14159265358979, 200, NULL),
  (9110, 'sexagesimal DMS', 'angle', 9101, NULL, NULL, 'Pseudo unit.'),
  (1031, 'milliarc-second', 'angle', 9101, 3.14159265358979, 648000000, NULL),
  (9201, 'unity', 'scale', 9201, 1, 1, NULL),
  (9202, 'parts per million', 'scale', 9201, 1, 1000000, NULL),
  (1028, 'parts per billion', 'scale', 9201, 1, 1000000000, NULL);

CREATE TABLE [Ellipsoid] (
  ELLIPSOID_CODE INTEGER, ELLIPSOID_NAME TEXT, SEMI_MAJOR_AXIS REAL, UOM_CODE INTEGER,
  INV_FLATTENING REAL, SEMI_MINOR_AXIS REAL, ELLIPSOID_SHAPE INTEGER);
INSERT INTO [Ellipsoid] VALUES
  (7030, 'WGS 84', 6378137, 9001, 298.257223563, NULL, -1),
  (7001, 'Airy 1830', 6377563.396, 9001, 299.3249646, NULL, -1),
  (7008, 'Clarke 1866', 6378206.4, 9001, NULL, 6356583.8, -1),
  (7022, 'International 1924', 6378388, 9001, 297, NULL, -1),
  (7048, 'GRS 1980 Authalic Sphere', 6371007, 9001, NULL, 6371007, 0),
  (7900, 'Survey ellipsoid in feet', 20925646, 9002, 298.3, NULL, -1);

CREATE TABLE [Prime Meridian] (
  PRIME_MERIDIAN_CODE INTEGER, PRIME_MERIDIAN_NAME TEXT, GREENWICH_LONGITUDE REAL,
  UOM_CODE INTEGER);
INSERT INTO [Prime Meridian] VALUES
  (8903, 'Paris', 2.5969213, 9105),
  (8901, 'Greenwich', 0, 9102),
  (8904, 'Bogota', -74.04513, 9110);

CREATE TABLE [Datum] (
  DATUM_CODE INTEGER, DATUM_NAME TEXT, DATUM_TYPE TEXT, ORIGIN_DESCRIPTION TEXT,
  ELLIPSOID_CODE INTEGER, PRIME_MERIDIAN_CODE INTEGER);
INSERT INTO [Datum] VALUES
  (6326, 'World Geodetic System 1984', 'geodetic', NULL, 7030, 8901),
  (1152, 'World Geodetic System 1984 (G730)', 'geodetic', 'ITRF91 at epoch 1994.0.', 7030, 8901),
  (6277, 'Ordnance Survey of Great Britain 1936', 'geodetic', 'Herstmonceux.', 7001, 8901),
  (6267, 'North American Datum 1927', 'geodetic', 'Meades Ranch.', 7008, 8901),
  (6171, 'Reseau Geodesique Francais 1993', 'geodetic', NULL, 7019, 8901),
  (6807, 'Nouvelle Triangulation Francaise (Paris)', 'geodetic', 'Pantheon.', 7011, 8903),
  (6230, 'European Datum 1950', 'geodetic', 'Potsdam.', 7022, 8901),
  (6999, 'Adindan unused', 'geodetic', NULL, 7022, 8901);

CREATE TABLE [Extent] (
  EXTENT_CODE INTEGER, EXTENT_NAME TEXT, EXTENT_DESCRIPTION TEXT,
  BBOX_SOUTH_BOUND_LAT REAL, BBOX_NORTH_BOUND_LAT REAL, BBOX_WEST_BOUND_LON REAL,
  BBOX_EAST_BOUND_LON REAL, ISO_A3_CODE TEXT, ISO_N_CODE INTEGER);
INSERT INTO [Extent] VALUES
  (1264, 'UK - Great Britain', 'United Kingdom (UK) - Great Britain.', 49.75, 61.01, -9.01, 2.01, 'GBR', 826),
  (1262, 'World', 'World.', -90, 90, -180, 180, NULL, NULL),
  (1326, 'France', 'France - onshore and offshore.', 41.15, 51.56, -9.86, 10.38, 'FRA', 250);

CREATE TABLE [Usage] (
  USAGE_CODE INTEGER, OBJECT_TABLE_NAME TEXT, OBJECT_CODE INTEGER, EXTENT_CODE INTEGER,
  SCOPE_CODE INTEGER);
INSERT INTO [Usage] VALUES
  (3402, 'epsg_coordinatereferencesystem', 27700, 1264, 1142),
  (3401, 'epsg_datum', 2154, 1262, 1142),
  (3410, 'epsg_coordinatereferencesystem', 2154, 1326, 1142),
  (3420, 'epsg_coordinatereferencesystem', 32631, 1262, 1142);

CREATE TABLE [Coordinate Reference System] (
  COORD_REF_SYS_CODE INTEGER, COORD_REF_SYS_NAME TEXT, COORD_REF_SYS_KIND TEXT,
  DATUM_CODE INTEGER, BASE_CRS_CODE INTEGER, PROJECTION_CONV_CODE INTEGER);
INSERT INTO [Coordinate Reference System] VALUES
  (4326, 'WGS 84', 'geographic 2D', 6326, NULL, NULL),
  (4979, 'WGS 84 3D base', 'geographic 3D', NULL, 4326, NULL),
  (4277, 'OSGB36', 'geographic 2D', 6277, NULL, NULL),
  (4267, 'NAD27', 'geographic 2D', 6267, NULL, NULL),
  (4171, 'RGF93', 'geographic 2D', 6171, NULL, NULL),
  (4807, 'NTF (Paris)', 'geographic 2D', 6807, NULL, NULL),
  (4230, 'ED50', 'geographic 2D', 6230, NULL, NULL),
  (32631, 'WGS 84 / UTM zone 31N', 'projected', NULL, 4326, 16031),
  (27700, 'OSGB36 / British National Grid', 'projected', NULL, 4277, 19916),
  (3395, 'WGS 84 / World Mercator', 'projected', 6326, 4326, 19883),
  (2154, 'RGF93 / Lambert-93', 'projected', NULL, 4171, 18085),
  (26741, 'NAD27 / California zone I', 'projected', NULL, 4267, 10401),
  (27572, 'NTF (Paris) / Lambert zone II', 'projected', NULL, 4807, 18082),
  (23031, 'ED50 / UTM zone 31N', 'projected', NULL, 4230, 16031),
  (2000, 'WGS 84 / four natural-origin parameters', 'projected', NULL, 4326, 19900),
  (2001, 'Broken base chain', 'projected', NULL, 9999, 16031),
  (2002, 'ED50 / parameter in an unknown unit', 'projected', NULL, 4230, 19901),
  (2003, 'Capitalised kind', 'Projected', NULL, 4326, 16031),
  (2004, 'WGS 84 3D / two-step chain', 'projected', NULL, 4979, 16031),
  (2005, 'ED50 / false northing in millimetres', 'projected', NULL, 4230, 19902);

CREATE TABLE [Coordinate_Operation Method] (
  COORD_OP_METHOD_CODE INTEGER, COORD_OP_METHOD_NAME TEXT, REVERSE_OP INTEGER, REMARKS TEXT);
INSERT INTO [Coordinate_Operation Method] VALUES
  (9807, 'Transverse Mercator', 0, 'method remark'),
  (9802, 'Lambert Conic Conformal (2SP)', 0, 'method remark'),
  (9801, 'Lambert Conic Conformal (1SP)', 0, 'method remark'),
  (9804, 'Mercator (variant A)', 0, 'method remark'),
  (9603, 'Geocentric translations (geog2D domain)', -1, 'method remark'),
  (9606, 'Position Vector transformation (geog2D domain)', -1, 'method remark'),
  (1033, 'Position Vector transformation (geocentric domain)', -1, 'method remark'),
  (1031, 'Geocentric translations (geocentric domain)', 0, 'method remark');

CREATE TABLE [Coordinate_Operation] (
  COORD_OP_CODE INTEGER, COORD_OP_NAME TEXT, COORD_OP_TYPE TEXT, SOURCE_CRS_CODE INTEGER,
  TARGET_CRS_CODE INTEGER, COORD_OP_METHOD_CODE INTEGER, REMARKS TEXT);
INSERT INTO [Coordinate_Operation] VALUES
  (16031, 'UTM zone 31N', 'conversion', NULL, NULL, 9807, NULL),
  (19916, 'British National Grid', 'conversion', NULL, NULL, 9807, NULL),
  (19883, 'World Mercator', 'conversion', NULL, NULL, 9804, NULL),
  (18085, 'Lambert-93', 'conversion', NULL, NULL, 9802, NULL),
  (10401, 'SPCS27 California zone I', 'conversion', NULL, NULL, 9802, NULL),
  (18082, 'Lambert zone II', 'conversion', NULL, NULL, 9801, NULL),
  (19900, 'Four natural-origin parameters', 'conversion', NULL, NULL, 9807, NULL),
  (19901, 'Longitude in an unknown unit', 'conversion', NULL, NULL, 9807, NULL),
  (19902, 'False northing in millimetres', 'conversion', NULL, NULL, 9807, NULL),
  (1314, 'OSGB36 to WGS 84 (6)', 'transformation', 4277, 4326, 9606, 'PV rotations.'),
  (1133, 'ED50 to WGS 84 (1)', 'transformation', 4230, 4326, 9603, 'Mean for Europe.'),
  (1173, 'NAD27 to WGS 84 (4)', 'transformation', 4267, 4326, 9603, 'Two translations only.'),
  (1671, 'RGF93 to WGS 84 (1)', 'transformation', 4171, 4326, 9603, NULL),
  (7001, 'ED50 to RGF93 (mixed units)', 'transformation', 4230, 4171, 1033, 'mm, cm, mas, ppb.'),
  (8001, 'NTF to WGS 84 (geoid first)', 'transformation', 4807, 4326, 9603, NULL),
  (8002, 'NTF to WGS 84 (grid after three)', 'transformation', 4807, 4326, 1031, NULL),
  (8003, 'WGS 84 3D to WGS 84 (unknown unit)', 'transformation', 4979, 4326, 9603, NULL),
  (8004, 'NAD27 to a system not in the dataset', 'transformation', 4267, 4999, 1031, NULL),
  (8005, 'No source system', 'transformation', NULL, 4326, 9603, NULL);

CREATE TABLE [Coordinate_Operation Parameter Value] (
  COORD_OP_CODE INTEGER, COORD_OP_METHOD_CODE INTEGER, PARAMETER_CODE INTEGER,
  PARAMETER_VALUE REAL, PARAM_VALUE_FILE_REF TEXT, UOM_CODE INTEGER);
INSERT INTO [Coordinate_Operation Parameter Value] VALUES
  (16031, 9807, 8801, 0, NULL, 9102),
  (16031, 9807, 8802, 3, NULL, 9102),
  (16031, 9807, 8805, 0.9996, NULL, 9201),
  (16031, 9807, 8806, 500000, NULL, 9001),
  (16031, 9807, 8807, 0, NULL, 9001),
  (19916, 9807, 8801, 49, NULL, 9110),
  (19916, 9807, 8802, -2, NULL, 9110),
  (19916, 9807, 8805, 0.9996012717, NULL, 9201),
  (19916, 9807, 8806, 400000, NULL, 9001),
  (19916, 9807, 8807, -100000, NULL, 9001),
  (19883, 9804, 8801, 0, NULL, 9102),
  (19883, 9804, 8802, 0, NULL, 9102),
  (19883, 9804, 8805, 1, NULL, 9201),
  (19883, 9804, 8806, 0, NULL, 9001),
  (19883, 9804, 8807, 0, NULL, 9001),
  (18085, 9802, 8821, 46.3, NULL, 9110),
  (18085, 9802, 8822, 3, NULL, 9110),
  (18085, 9802, 8823, 49, NULL, 9110),
  (18085, 9802, 8824, 44, NULL, 9110),
  (18085, 9802, 8826, 700000, NULL, 9001),
  (18085, 9802, 8827, 6600000, NULL, 9001),
  (10401, 9802, 8821, 39.2, NULL, 9110),
  (10401, 9802, 8822, -122, NULL, 9110),
  (10401, 9802, 8823, 41.4, NULL, 9110),
  (10401, 9802, 8824, 40, NULL, 9110),
  (10401, 9802, 8826, 2000000, NULL, 9003),
  (10401, 9802, 8827, 0, NULL, 9003),
  (18082, 9801, 8801, 52, NULL, 9105),
  (18082, 9801, 8802, 0, NULL, 9105),
  (18082, 9801, 8805, 0.99987742, NULL, 9201),
  (18082, 9801, 8806, 600000, NULL, 9001),
  (18082, 9801, 8807, 2200000, NULL, 9001),
  (19900, 9807, 8801, 0, NULL, 9102),
  (19900, 9807, 8802, 9, NULL, 9102),
  (19900, 9807, 8806, 500000, NULL, 9001),
  (19900, 9807, 8807, 0, NULL, 9001),
  (19901, 9807, 8801, 0, NULL, 9102),
  (19901, 9807, 8802, 9, NULL, 9999),
  (19901, 9807, 8805, 0.9996, NULL, 9201),
  (19901, 9807, 8806, 500000, NULL, 9001),
  (19901, 9807, 8807, 0, NULL, 9001),
  (19902, 9807, 8801, 0, NULL, 9102),
  (19902, 9807, 8802, 9, NULL, 9102),
  (19902, 9807, 8805, 1, NULL, 9201),
  (19902, 9807, 8806, 500000, NULL, 9001),
  (19902, 9807, 8807, 1000000, NULL, 1025),
  (1314, 9606, 8605, 446.448, NULL, 9001),
  (1314, 9606, 8606, -125.157, NULL, 9001),
  (1314, 9606, 8607, 542.06, NULL, 9001),
  (1314, 9606, 8608, 0.15, NULL, 9104),
  (1314, 9606, 8609, 0.247, NULL, 9104),
  (1314, 9606, 8610, 0.842, NULL, 9104),
  (1314, 9606, 8611, -20.489, NULL, 9202),
  (1133, 9603, 8605, -87, NULL, 9001),
  (1133, 9603, 8606, -98, NULL, 9001),
  (1133, 9603, 8607, -121, NULL, 9001),
  (1173, 9603, 8605, -8, NULL, 9001),
  (1173, 9603, 8606, 160, NULL, 9001),
  (1671, 9603, 8605, 0, NULL, 9001),
  (1671, 9603, 8606, 0, NULL, 9001),
  (1671, 9603, 8607, 0, NULL, 9001),
  (7001, 1033, 8605, 100, NULL, 1025),
  (7001, 1033, 8606, -200, NULL, 1025),
  (7001, 1033, 8607, 300, NULL, 1033),
  (7001, 1033, 8608, 1500, NULL, 1031),
  (7001, 1033, 8609, -250, NULL, 1031),
  (7001, 1033, 8610, 0, NULL, 1031),
  (7001, 1033, 8611, 2000, NULL, 1028),
  (8001, 9603, 8605, 10, NULL, 9001),
  (8001, 9603, 8606, 20, NULL, 9001),
  (8001, 9603, 8666, 0, NULL, 9001),
  (8001, 9603, 8607, 30, NULL, 9001),
  (8002, 1031, 8605, 1, NULL, 9001),
  (8002, 1031, 8606, 2, NULL, 9001),
  (8002, 1031, 8607, 3, NULL, 9001),
  (8002, 1031, 8611, 4, 'ntf_r93.gsb', 9202),
  (8002, 1031, 8608, 5, NULL, 9104),
  (8003, 9603, 8605, 1, NULL, 9001),
  (8003, 9603, 8606, 2, NULL, 9999),
  (8003, 9603, 8607, 3, NULL, 9001),
  (8004, 1031, 8605, 7, NULL, 9001),
  (8004, 1031, 8606, 8, NULL, 9001),
  (8004, 1031, 8607, 9, NULL, 9001),
  (8005, 9603, 8605, 1, NULL, 9001),
  (8005, 9603, 8606, 2, NULL, 9001),
  (8005, 9603, 8607, 3, NULL, 9001);
