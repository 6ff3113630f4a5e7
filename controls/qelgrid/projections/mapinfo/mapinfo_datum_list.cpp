// MapInfo's datum list: number, name, area, ellipsoid number and the EPSG datum code
// (-1 where the dataset has none), each row with the source of its code. The same rows
// translate EPSG datum codes into MapInfo datum numbers, so that a MapInfo clause names
// the datum of the EPSG system it was made from.
#include "qelgrid/projections/mapinfo/mapinfo_lists.h"

#include <cstddef>
#include <iterator>
#include <tuple>

namespace qelgrid::projections {

namespace {

// Where a row's EPSG datum code comes from. The EPSG dataset is version 10.076.
enum class CodeSource {
  // GDAL's MapInfo datum table (asDatumInfoList in ogr/ogrsf_frmts/mitab/
  // mitab_spatialref.cpp, GDAL 3.x) gives this code for the number.
  Gdal,
  // A transformation of this EPSG datum to WGS 84 carries MapInfo's own shifts for the
  // number (as GDAL's table lists them), within a metre.
  Shift,
  // The EPSG datum of this name or alias, for MapInfo's area and ellipsoid; no EPSG
  // transformation carries MapInfo's shifts.
  Name,
  // The EPSG dataset has no datum for it.
  None,
  // The one row whose code is left unset.
  Unset,
};
constexpr CodeSource kGdal = CodeSource::Gdal, kShift = CodeSource::Shift, kName = CodeSource::Name,
                     kNone = CodeSource::None, kUnset = CodeSource::Unset;

struct DatumRow {
  int32_t number;
  const char* name;
  const char* area;
  int32_t ellipsoid;
  int32_t epsg_datum_code;
  CodeSource source;
};

constexpr const char* kNad27 = "North American 1927 (NAD 27)";
constexpr const char* kAzoresCentral =
    "Faial, Graciosa, Pico, Sao Jorge, and Terceira Islands (Azores)";

// In position order: ascending number, with 36 twice.
constexpr DatumRow kDatumRows[] = {
    {1, "Adindan", "Ethiopia, Mali, Senegal, Sudan", 6, 6201, kGdal},
    {2, "Afgooye", "Somalia", 3, 6205, kGdal},
    {3, "Ain el Abd 1970", "Bahrain Island", 4, 6204, kGdal},
    {4, "Anna 1 Astro 1965", "Cocos Islands", 2, 6708, kShift},
    {5, "Arc 1950", "Botswana, Lesotho, Malawi, Swaziland, Zaire, Zambia, Zimbabwe", 6, 6209,
     kGdal},
    {6, "Arc 1960", "Kenya, Tanzania", 6, 6210, kGdal},
    {7, "Ascension Island 1958", "Ascension Island", 4, 6712, kName},
    {8, "Astro Beacon\"E\"", "Iwo Jima Island", 4, 6709, kShift},
    {9, "Astro B4 Sorol Atoll", "Tern Island", 4, 6707, kShift},
    {10, "Astro DOS 71/4", "St. Helena Island", 4, 6710, kShift},
    {11, "Astronomic Station 1952", "Marcus Island", 4, 6711, kShift},
    {12, "Australian Geodetic 1966 (AGD 66)", "Australia and Tasmania Island", 2, 6202, kGdal},
    {13, "Australian Geodetic 1984 (AGD 84)", "Australia and Tasmania Island", 2, 6203, kGdal},
    {14, "Bellevue (IGN)", "Efate and Erromango Islands", 4, 6714, kShift},
    {15, "Bermuda 1957", "Bermuda Islands", 7, 6216, kGdal},
    {16, "Bogota Observatory", "Colombia", 4, 6218, kGdal},
    {17, "Campo Inchauspe", "Argentina", 4, 6221, kGdal},
    {18, "Canton Astro 1966", "Phoenix Islands", 4, 6716, kShift},
    {19, "Cape", "South Africa", 6, 6222, kGdal},
    {20, "Cape Canaveral", "Florida and Bahama Islands", 7, 6717, kGdal},
    {21, "Carthage", "Tunisia", 6, 6223, kGdal},
    {22, "Chatham 1971", "Chatham Island (New Zealand)", 4, 6672, kGdal},
    {23, "Chua Astro", "Paraguay", 4, 6224, kGdal},
    {24, "Corrego Alegre", "Brazil", 4, 6225, kGdal},
    {25, "Djakarta (Batavia)", "Sumatra Island (Indonesia)", 10, 6211, kGdal},
    {26, "DOS 1968", "Gizo Island (New Georgia Islands)", 4, 6718, kShift},
    {27, "Easter Island 1967", "Easter Island", 4, 6719, kGdal},
    {28, "European 1950 (ED 50)",
     "Austria, Belgium, Denmark, Finland, France, Germany, Gibraltar, Greece, Italy, Luxembourg, "
     "Netherlands, Norway, Portugal, Spain, Sweden, Switzerland",
     4, 6230, kGdal},
    {29, "European 1979 (ED 79)",
     "Austria, Finland, Netherlands, Norway, Spain, Sweden, Switzerland", 4, 6668, kGdal},
    {30, "Gandajika Base", "Republic of Maldives", 4, 6233, kGdal},
    {31, "New Zealand Geodetic Datum 1949 (NZGD 49)", "New Zealand", 4, 6272, kGdal},
    {32, "Geodetic Reference System Worldwide 1967 (GRS 67)", "Worldwide", 21, 6036, kName},
    {33, "Geodetic Reference System Worldwide 1980 (GRS 80)", "Worldwide", 0, 6019, kName},
    {34, "Guam 1963", "Guam Island", 7, 6675, kGdal},
    {35, "GUX 1 Astro", "Guadalcanal Island", 4, -1, kNone},
    {36, "Hito XVIII 1963", "South Chile (near 53\u00D7S)", 4, 6254, kGdal},
    {36, "Provisional South Chilean 1963", "South Chile (near 53\u00D7S)", 4, 6254, kGdal},
    {37, "Hjorsey 1955", "Iceland", 4, 6658, kGdal},
    {38, "Hong Kong 1963", "Hong Kong", 4, 6738, kGdal},
    {39, "Hu-Tzu-Shan", "Taiwan", 4, 6236, kGdal},
    {40, "Indian", "Thailand and Vietnam", 11, 6131, kName},
    {41, "Indian", "Bangladesh, India, Nepal", 11, 6146, kName},
    {42, "Ireland 1965", "Ireland", 13, 6299, kGdal},
    {43, "ISTS 073 Astro 1969", "Diego Garcia", 4, 6724, kShift},
    {44, "Johnston Island 1961", "Johnston Island", 4, 6725, kGdal},
    {45, "Kandawala", "Sri Lanka", 11, 6244, kGdal},
    {46, "Kerguelen Island", "Kerguelen Island", 4, 6698, kShift},
    {47, "Kertau 1948", "West Malaysia and Singapore", 17, 6245, kGdal},
    {48, "L.C. 5 Astro", "Cayman Brac Island", 7, 6726, kShift},
    {49, "Liberia 1964", "Liberia", 6, 6251, kGdal},
    {50, "Luzon", "Philippines (excluding Mindanao Island)", 7, 6253, kShift},
    {51, "Luzon", "Mindanao Island", 7, 6253, kShift},
    {52, "Mahe 1971", "Mahe Island", 6, 6256, kGdal},
    {53, "Marco Astro", "Salvage Islands", 4, 6616, kShift},
    {54, "Massawa", "Eritrea (Ethiopia)", 10, 6262, kGdal},
    {55, "Merchich", "Morocco", 6, 6261, kGdal},
    {56, "Midway Astro 1961", "Midway Island", 4, 6727, kShift},
    {57, "Minna", "Nigeria", 6, 6263, kGdal},
    {58, "Nahrwan", "Masirah Island (Oman)", 6, 6270, kShift},
    {59, "Nahrwan", "United Arab Emirates", 6, 6270, kShift},
    {60, "Nahrwan", "Saudi Arabia", 6, 6270, kName},
    {61, "Naparima, BWI", "Trinidad and Tobago", 4, 6158, kShift},
    {62, kNad27, "Continental U.S.", 7, 6267, kGdal},
    {63, kNad27, "Alaska", 7, 6267, kShift},
    {64, kNad27, "Bahamas (excluding San Salvador Island)", 7, 6267, kShift},
    {65, kNad27, "San Salvador Island", 7, 6267, kShift},
    {66, kNad27, "Canada (including Newfoundland Island)", 7, 6267, kShift},
    {67, kNad27, "Canal Zone", 7, 0, kUnset},
    {68, kNad27, "Caribbean (Turks and Caicos Islands)", 7, 6267, kShift},
    {69, kNad27,
     "Central America (Belize, Costa Rica, El Salvador, Guatemala, Honduras, Nicaragua)", 7, 6267,
     kShift},
    {70, kNad27, "Cuba", 7, 6267, kShift},
    {71, kNad27, "Greenland (Hayes Peninsula)", 7, 6267, kShift},
    {72, kNad27, "Mexico", 7, 6267, kShift},
    {73, kNad27, "Michigan (used only for State Plane Coordinate System 1927)", 8, 6268, kName},
    {74, "North American 1983 (NAD 83)",
     "Alaska, Canada, Central America, Continental U.S., Mexico", 0, 6269, kGdal},
    {75, "Observatorio 1966", "Corvo and Flores Islands (Azores)", 4, 6182, kShift},
    {76, "Old Egyptian", "Egypt", 22, 6229, kShift},
    {77, "Old Hawaiian", "Hawaii", 7, 6135, kGdal},
    {78, "Oman", "Oman", 6, 6232, kShift},
    {79, "Ordnance Survey of Great Britain 1936",
     "England, Isle of Man, Scotland, Shetland Islands, Wales", 9, 6277, kGdal},
    {80, "Pico de las Nieves", "Canary Islands", 4, 6728, kShift},
    {81, "Pitcairn Astro 1967", "Pitcairn Island", 4, 6729, kGdal},
    {82, "Provisional South American 1956",
     "Bolivia, Chile, Colombia, Ecuador, Guyana, Peru, Venezuela", 4, 6248, kGdal},
    {83, "Puerto Rico", "Puerto Rico and Virgin Islands", 7, 6139, kGdal},
    {84, "Qatar National", "Qatar", 4, 6614, kGdal},
    {85, "Qornoq South", "South Greenland", 4, 6287, kGdal},
    {86, "Reunion", "Mascarene Island", 4, 6626, kShift},
    {87, "Rome 1940", "Sardinia Island", 4, 6265, kGdal},
    {88, "Santo (DOS)", "Espirito Santo Island", 4, 6730, kShift},
    {89, "S\u00E3o Braz", "S\u00E3o Miguel, Santa Maria Islands (Azores)", 4, 6184, kShift},
    {90, "Sapper Hill 1943", "East Falkland Island", 4, 6292, kGdal},
    {91, "Schwarzeck", "Namibia", 14, 6293, kGdal},
    {92, "South American 1969",
     "Argentina, Bolivia, Brazil, Chile, Colombia, Ecuador, Guyana, Paraguay, Peru, Venezuela, "
     "Trinidad "
     "and Tobago",
     24, 6618, kGdal},
    {93, "South Asia", "Singapore", 19, -1, kNone},
    {94, "Southeast Base", "Porto Santo and Madeira Islands", 4, 6185, kName},
    {95, "Southwest Base", kAzoresCentral, 4, 6183, kShift},
    {96, "Timbalai 1948", "Brunei and East Malaysia (Sarawak and Sabah)", 39, 6298, kGdal},
    {97, "Tokyo", "Japan, Korea, Okinawa", 10, 6301, kGdal},
    {98, "Tristan Astro 1968", "Tristan da Cunha", 4, 6734, kShift},
    {99, "Viti Levu 1916", "Viti Levu Island (Fiji Islands)", 6, 6752, kShift},
    {100, "Wake-Eniwetok 1960", "Marshall Islands", 23, 6732, kShift},
    {101, "World Geodetic System 1960 (WGS 60)", "Worldwide", 26, -1, kNone},
    {102, "World Geodetic System 1966 (WGS 66)", "Worldwide", 27, 6760, kGdal},
    {103, "World Geodetic System 1972 (WGS 72)", "Worldwide", 1, 6322, kGdal},
    {104, "World Geodetic System 1984 (WGS 84)", "Worldwide", 28, 6326, kGdal},
    {105, "Yacare", "Uruguay", 4, 6309, kGdal},
    {106, "Zanderij", "Surinam", 4, 6311, kGdal},
    {107, "Nouvelle Triangulation Francaise (NTF) Greenwich Prime Meridian", "France", 30, 6275,
     kShift},
    {108, "European 1987 (ED 87)", "Europe", 4, 6231, kGdal},
    {109, "Netherlands", "Netherlands", 10, 6289, kShift},
    {110, "Belgium", "Belgium", 4, 6215, kName},
    {111, "NWGL 10", "Worldwide", 1, -1, kNone},
    {112, "Rikets Triangulering 1990 (RT 90)", "Sweden", 10, 6124, kGdal},
    {113, "Lisboa (DLx)", "Portugal", 4, 6207, kName},
    {114, "Melrica 1973 (D73)", "Portugal", 4, 6274, kShift},
    {115, "EUREF 89", "Europe", 0, 6258, kGdal},
    {116, "GDA 94", "Australia", 0, 6283, kGdal},
    {117, "NZGD 2000", "New Zealand", 0, 6167, kGdal},
    {118, "American Samoa", "American Samoa Islands", 7, 6169, kGdal},
    {119, "Antigua Island Astro 1943", "Antigua, Leeward Islands", 6, 6601, kShift},
    {120, "Ayabelle Lighthouse", "Djibouti", 6, 6713, kGdal},
    {121, "Bukit Rimpah", "Bangka and Belitung Islands (Indonesia)", 10, 6219, kGdal},
    {122, "Coordinate System 1937 of Estonia", "Estonia", 10, -1, kNone},
    {123, "Dabola", "Guinea", 6, 6155, kGdal},
    {124, "Deception Island", "Deception Island, Antarctica", 6, 6736, kGdal},
    {125, "Fort Thomas 1955", "Nevis, St. Kitts, Leeward Islands", 6, 6605, kShift},
    {126, "Graciosa Base SW 1948", kAzoresCentral, 4, 6183, kShift},
    {127, "Herat North", "Afghanistan", 4, 6255, kGdal},
    {128, "Hermannskogel",
     "Yugoslavia (prior to 1990), Slovenia, Croatia, Bosnia and Herzegovina, Serbia", 10, 6312,
     kShift},
    {129, "Indian", "Pakistan", 50, 6145, kShift},
    {130, "Indian 1954", "Thailand", 11, 6239, kGdal},
    {131, "Indian 1960", "Vietnam (near 16\u00D7N), Con Son Island (Vietnam)", 11, 6131, kGdal},
    {132, "Indian 1975", "Thailand", 11, 6240, kGdal},
    {133, "Indonesian 1974", "Indonesia", 41, 6238, kGdal},
    {134, "ISTS 061 Astro 1968", "South Georgia Islands", 4, 6722, kShift},
    {135, "Kusaie Astro 1951", "Caroline Islands, Federated States of Micronesia", 4, 6735, kShift},
    {136, "Leigon", "Ghana", 6, 6250, kGdal},
    {137, "Montserrat Island Astro 1958", "Montserrat, Leeward Islands", 6, 6604, kShift},
    {138, "M'Poraloko", "Gabon", 6, 6266, kGdal},
    {139, "North Sahara 1959", "Algeria", 6, 6307, kShift},
    {140, "Observatorio Meteorologico 1939", "Corvo and Flores Islands (Azores)", 4, 6182, kShift},
    {141, "Point 58", "Mean Solution for Burkina Faso and Niger", 6, 6620, kGdal},
    {142, "Pointe Noire 1948", "Congo", 6, 6282, kGdal},
    {143, "Porto Santo 1936", "Porto Santo and Madeira Islands", 4, 6615, kGdal},
    {144, "Selvagem Grande 1938", "Salvage Islands", 4, 6616, kGdal},
    {145, "Sierra Leone 1960", "Sierra Leone", 6, 6175, kShift},
    {146, "S-JTSK", "Czech Republic", 10, 6156, kGdal},
    {147, "Tananarive Observatory 1925", "Madagascar", 4, 6297, kGdal},
    {148, "Voirol 1874", "Tunisia/Algeria", 6, 6304, kShift},
    {149, "Voirol 1960", "Algeria", 6, 6307, kShift},
    {150, "Hartbeesthoek 94", "South Africa", 28, 6148, kGdal},
    {152, "JGD2000", "Japan", 0, 6612, kGdal},
    {153, "HGRS87", "", 0, 6121, kShift},
    {154, "Beijing 1954", "China", 3, 6214, kGdal},
    {155, "Libya (LGD 2006)", "Libya", 4, 6754, kGdal},
    {156, "Dealul Piscului 1970", "Romania", 3, 6317, kGdal},
    {157, "Popular Visualization CRS / Mercator", "Worldwide", 54, -1, kNone},
    {158, "CH1903+ datum for Switzerland", "Switzerland", 10, 6150, kGdal},
    {159, "Schwarzeck (updated) datum for Namibia", "Namibia", 14, 6293, kName},
    {166, "Aratu", "Brazil", 4, 6208, kName},
    {167, "Barbados", "Barbados", 6, 6212, kName},
    {168, "Beduaram", "Niger", 6, 6213, kName},
    {169, "Conakry_1905", "Guinea", 6, 6315, kName},
    {170, "Dealul Piscului 1930", "Romania", 4, 6316, kName},
    {171, "Douala", "Cameroon", 6, 6228, kName},
    {172, "Final_Datum_1958", "Iran", 6, 6132, kName},
    {173, "Makassar", "Indonesia", 10, 6257, kName},
    {174, "Manoca", "Cameroon", 6, 6260, kName},
    {1000, "Deutsches Hauptdreicksnetz (DHDN) Potsdam/Rauenberg", "Germany", 10, 6314, kShift},
    {1001, "Pulkovo 1942", "Germany", 3, 6284, kGdal},
    {1002, "Nouvelle Triangulation Francaise (NTF) Paris Prime Meridian", "France", 29, 6807,
     kGdal},
    {1003, "Switzerland (CH 1903)", "Switzerland", 10, 6149, kGdal},
    {1004, "Hungarian Datum of 1972 (HD Hungary72)", "Hungary", 21, 6237, kGdal},
    {1005, "Cape, 7 parameter", "South Africa", 28, 6222, kShift},
    {1006, "AGD 84, 7 parameter", "Australia", 2, 6203, kGdal},
    {1007, "AGD 66, 7 parameter", "Australia, A.C.T.", 2, 6202, kShift},
    {1008, "AGD 66, 7 parameter", "Australia, Tasmania", 2, 6202, kShift},
    {1009, "AGD 66, 7 parameter", "Australia, Victoria/NSW", 2, 6202, kShift},
    {1010, "New Zealand Geodetic Datum 1949, 7 parameter", "New Zealand", 4, 6272, kGdal},
    {1011, "Rikets Triangulering 1990 (RT90), 7 parameter", "Sweden", 10, 6124, kShift},
    {1012, "Russia PZ90", "Russia", 52, 6740, kShift},
    {1013, "Russia SK42", "Russia", 3, 6284, kShift},
    {1014, "Russia SK95", "Russia", 3, 6200, kShift},
    {1015, "Tokyo97", "Japan", 10, 6301, kGdal},
    {1016, "KKJ", "Finland", 4, 6123, kGdal},
    {1017, "Xian", "China", 53, 6610, kGdal},
    {1018, "Lithuanian Pulkovo 1942", "Lithuania", 3, 6284, kShift},
    {1019, "Belgian 1972 (7 parameters)", "Belgium", 4, 6313, kGdal},
    {1020, "S-JTSK (Ferro prime meridian)", "Czech Republic", 10, 6818, kGdal},
    {1021, "Serbia datum MGI 1901", "Serbia", 10, 1031, kGdal},
    {1022, "North Sahara 7-parameter", "Algeria", 6, 6307, kName},
};
static_assert(std::size(kDatumRows) == 191);
static_assert(std::size(kDatumRows) + 3 == std::tuple_size_v<decltype(MapInfoLists::datums)>);

// EPSG datums that MapInfo has no number of its own for, each given the number of the
// datum it was realised from or stands closest to; they are looked up before the rows.
struct ExtraTranslation {
  int32_t epsg_datum_code;
  int32_t number;
};
constexpr ExtraTranslation kExtraTranslations[] = {
    {1152, 104},   // WGS 84 (G1762), which the EPSG import gives the systems on WGS 84
    {6030, 104},   // not specified, on the WGS 84 ellipsoid
    {6300, 42},    // TM75, the 1975 adjustment of Ireland 1965 (TM65)
    {1178, 115},   // ETRF89, the frame of ETRS89
    {6746, 1000},  // PD/83, a realisation of DHDN
};

constexpr bool codes_have_sources() {
  for (const DatumRow& r : kDatumRows) {
    const bool none = r.source == kNone || r.source == kUnset;
    if (none != (r.epsg_datum_code <= 0)) return false;
  }
  return true;
}
static_assert(codes_have_sources(), "a row with a code needs its source, one without none");

}  // namespace

void build_mapinfo_datum_list(MapInfoLists& lists) {
  lists.datum_position = MapInfoLists::no_datum_positions();
  lists.datum_count = 0;
  for (const DatumRow& r : kDatumRows) {
    const int32_t p = ++lists.datum_count;
    lists.datums[static_cast<size_t>(p)] = {r.number, r.name, r.area, r.ellipsoid,
                                            r.epsg_datum_code};
    // A repeated number (36) leaves its last row in the position table.
    lists.datum_position[static_cast<size_t>(r.number)] = p;
  }
}

int32_t mapinfo_datum_for_epsg_datum(int32_t epsg_datum_code) {
  if (epsg_datum_code <= 0) return 0;
  for (const ExtraTranslation& e : kExtraTranslations)
    if (e.epsg_datum_code == epsg_datum_code) return e.number;
  for (const DatumRow& r : kDatumRows)
    if (r.epsg_datum_code == epsg_datum_code) return r.number;
  return 0;
}

}  // namespace qelgrid::projections
