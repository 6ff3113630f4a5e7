-- Builds an EPSG dataset in the dataset's Access table layout from the EPSG part of
-- PROJ's proj.db (Debian's proj-data), attached beforehand as "proj". Codes become
-- integers, each unit gets its factor to the SI unit of its type, the projected
-- systems' conversions and the Helmert transformations become operations (with one
-- method table for both) with one parameter row per value, and usages name the
-- dataset's own object tables. Keys are indexed as the Access edition's are.

CREATE TABLE [Unit of Measure] AS
SELECT CAST(code AS INTEGER) AS UOM_CODE, name AS UNIT_OF_MEAS_NAME, type AS UNIT_OF_MEAS_TYPE,
       CAST(CASE type WHEN 'length' THEN 9001 WHEN 'angle' THEN 9101 WHEN 'scale' THEN 9201
                 ELSE 1040 END AS INTEGER) AS TARGET_UOM_CODE,
       CAST(conv_factor AS REAL) AS FACTOR_B,
       CAST(CASE WHEN conv_factor IS NULL THEN NULL ELSE 1 END AS REAL) AS FACTOR_C
FROM proj.unit_of_measure WHERE auth_name = 'EPSG';

CREATE TABLE [Ellipsoid] AS
SELECT CAST(code AS INTEGER) AS ELLIPSOID_CODE, name AS ELLIPSOID_NAME,
       CAST(semi_major_axis AS REAL) AS SEMI_MAJOR_AXIS, CAST(uom_code AS INTEGER) AS UOM_CODE,
       CAST(inv_flattening AS REAL) AS INV_FLATTENING,
       CAST(semi_minor_axis AS REAL) AS SEMI_MINOR_AXIS
FROM proj.ellipsoid WHERE auth_name = 'EPSG';

CREATE TABLE [Prime Meridian] AS
SELECT CAST(code AS INTEGER) AS PRIME_MERIDIAN_CODE, name AS PRIME_MERIDIAN_NAME,
       CAST(longitude AS REAL) AS GREENWICH_LONGITUDE, CAST(uom_code AS INTEGER) AS UOM_CODE
FROM proj.prime_meridian WHERE auth_name = 'EPSG';

CREATE TABLE [Datum] AS
SELECT CAST(code AS INTEGER) AS DATUM_CODE, name AS DATUM_NAME, anchor AS ORIGIN_DESCRIPTION,
       CAST(ellipsoid_code AS INTEGER) AS ELLIPSOID_CODE,
       CAST(prime_meridian_code AS INTEGER) AS PRIME_MERIDIAN_CODE
FROM proj.geodetic_datum WHERE auth_name = 'EPSG';

CREATE TABLE [Extent] AS
SELECT CAST(code AS INTEGER) AS EXTENT_CODE, name AS EXTENT_NAME,
       description AS EXTENT_DESCRIPTION, CAST(south_lat AS REAL) AS BBOX_SOUTH_BOUND_LAT,
       CAST(north_lat AS REAL) AS BBOX_NORTH_BOUND_LAT, CAST(west_lon AS REAL) AS BBOX_WEST_BOUND_LON,
       CAST(east_lon AS REAL) AS BBOX_EAST_BOUND_LON, CAST(NULL AS TEXT) AS ISO_A3_CODE,
       CAST(NULL AS INTEGER) AS ISO_N_CODE
FROM proj.extent WHERE auth_name = 'EPSG';

CREATE TABLE [Usage] AS
SELECT CAST(rowid AS INTEGER) AS USAGE_CODE,
       CAST(CASE WHEN object_table_name LIKE '%crs' THEN 'epsg_coordinatereferencesystem'
            WHEN object_table_name LIKE '%datum' THEN 'epsg_datum'
            ELSE 'epsg_coordoperation' END AS TEXT) AS OBJECT_TABLE_NAME,
       CAST(object_code AS INTEGER) AS OBJECT_CODE, CAST(extent_code AS INTEGER) AS EXTENT_CODE,
       CAST(scope_code AS INTEGER) AS SCOPE_CODE
FROM proj.usage WHERE object_auth_name = 'EPSG' AND extent_auth_name = 'EPSG';

CREATE TABLE [Coordinate Reference System] AS
SELECT CAST(code AS INTEGER) AS COORD_REF_SYS_CODE, name AS COORD_REF_SYS_NAME,
       type AS COORD_REF_SYS_KIND, CAST(datum_code AS INTEGER) AS DATUM_CODE,
       CAST(NULL AS INTEGER) AS BASE_CRS_CODE, CAST(NULL AS INTEGER) AS PROJECTION_CONV_CODE
FROM proj.geodetic_crs WHERE auth_name = 'EPSG'
UNION ALL
SELECT CAST(code AS INTEGER), name, 'projected', NULL, CAST(geodetic_crs_code AS INTEGER),
       CAST(conversion_code AS INTEGER)
FROM proj.projected_crs WHERE auth_name = 'EPSG';

CREATE TABLE [Coordinate_Operation Method] AS
SELECT CAST(code AS INTEGER) AS COORD_OP_METHOD_CODE, name AS COORD_OP_METHOD_NAME,
       CAST(NULL AS INTEGER) AS REVERSE_OP, CAST(NULL AS TEXT) AS REMARKS
FROM proj.coordinate_operation_method WHERE auth_name = 'EPSG'
UNION ALL
SELECT CAST(code AS INTEGER), name, NULL, NULL FROM proj.conversion_method WHERE auth_name = 'EPSG';

CREATE TABLE [Coordinate_Operation] AS
SELECT CAST(code AS INTEGER) AS COORD_OP_CODE, name AS COORD_OP_NAME,
       CAST('conversion' AS TEXT) AS COORD_OP_TYPE, CAST(NULL AS INTEGER) AS SOURCE_CRS_CODE,
       CAST(NULL AS INTEGER) AS TARGET_CRS_CODE, CAST(method_code AS INTEGER) AS COORD_OP_METHOD_CODE,
       description AS REMARKS
FROM proj.conversion_table WHERE auth_name = 'EPSG'
UNION ALL
SELECT CAST(code AS INTEGER), name, 'transformation', CAST(source_crs_code AS INTEGER),
       CAST(target_crs_code AS INTEGER), CAST(method_code AS INTEGER), description
FROM proj.helmert_transformation_table WHERE auth_name = 'EPSG';

CREATE TABLE [Coordinate_Operation Parameter Value] (
  COORD_OP_CODE INTEGER, COORD_OP_METHOD_CODE INTEGER, PARAMETER_CODE INTEGER,
  PARAMETER_VALUE REAL, PARAM_VALUE_FILE_REF TEXT, UOM_CODE INTEGER);

-- Conversion parameters: the seven slots of each conversion, in slot order.
INSERT INTO [Coordinate_Operation Parameter Value]
SELECT op, method, parameter, value, NULL, unit FROM (
  SELECT CAST(code AS INTEGER) AS op, CAST(method_code AS INTEGER) AS method, k.slot AS slot,
         CAST(CASE k.slot WHEN 1 THEN param1_code WHEN 2 THEN param2_code WHEN 3 THEN param3_code
                          WHEN 4 THEN param4_code WHEN 5 THEN param5_code WHEN 6 THEN param6_code
                          ELSE param7_code END AS INTEGER) AS parameter,
         CASE k.slot WHEN 1 THEN param1_value WHEN 2 THEN param2_value WHEN 3 THEN param3_value
                     WHEN 4 THEN param4_value WHEN 5 THEN param5_value WHEN 6 THEN param6_value
                     ELSE param7_value END AS value,
         CAST(CASE k.slot WHEN 1 THEN param1_uom_code WHEN 2 THEN param2_uom_code
                          WHEN 3 THEN param3_uom_code WHEN 4 THEN param4_uom_code
                          WHEN 5 THEN param5_uom_code WHEN 6 THEN param6_uom_code
                          ELSE param7_uom_code END AS INTEGER) AS unit
  FROM proj.conversion_table
  CROSS JOIN (SELECT 1 AS slot UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
              UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7) AS k
  WHERE auth_name = 'EPSG')
WHERE parameter IS NOT NULL
ORDER BY op, slot;

-- Helmert parameters: translations, rotations, scale and the evaluation point, each
-- row only where the value is given.
INSERT INTO [Coordinate_Operation Parameter Value]
SELECT op, method, parameter, value, NULL, unit FROM (
  SELECT CAST(code AS INTEGER) AS op, CAST(method_code AS INTEGER) AS method, p.parameter AS parameter,
         CASE p.parameter WHEN 8605 THEN tx WHEN 8606 THEN ty WHEN 8607 THEN tz
                          WHEN 8608 THEN rx WHEN 8609 THEN ry WHEN 8610 THEN rz
                          WHEN 8611 THEN scale_difference WHEN 8617 THEN px
                          WHEN 8618 THEN py ELSE pz END AS value,
         CAST(CASE WHEN p.parameter <= 8607 THEN translation_uom_code
                   WHEN p.parameter <= 8610 THEN rotation_uom_code
                   WHEN p.parameter = 8611 THEN scale_difference_uom_code
                   ELSE pivot_uom_code END AS INTEGER) AS unit
  FROM proj.helmert_transformation_table
  CROSS JOIN (SELECT 8605 AS parameter UNION ALL SELECT 8606 UNION ALL SELECT 8607
              UNION ALL SELECT 8608 UNION ALL SELECT 8609 UNION ALL SELECT 8610
              UNION ALL SELECT 8611 UNION ALL SELECT 8617 UNION ALL SELECT 8618
              UNION ALL SELECT 8667) AS p
  WHERE auth_name = 'EPSG')
WHERE value IS NOT NULL
ORDER BY op, parameter;

CREATE INDEX [Unit of Measure UOM_CODE] ON [Unit of Measure] (UOM_CODE);
CREATE INDEX [Coordinate Reference System CODE] ON [Coordinate Reference System] (COORD_REF_SYS_CODE);
CREATE INDEX [Coordinate_Operation CODE] ON [Coordinate_Operation] (COORD_OP_CODE);
CREATE INDEX [Coordinate_Operation Parameter Value CODE]
  ON [Coordinate_Operation Parameter Value] (COORD_OP_CODE, COORD_OP_METHOD_CODE);
