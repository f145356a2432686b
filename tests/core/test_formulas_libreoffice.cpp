// Formulas worked out by the readers, compared cell by cell with LibreOffice's own working out of
// the same book: one book of tables (sums that cancel, long sums, roundings up and down, TRUNC, a
// sheet naming itself, the counting, date and text functions payroll sheets use, error values)
// written by openpyxl, xlwt, Spreadsheet::WriteExcel and the program's own writer, which keep no
// results, by LibreOffice and by Gnumeric, which do. Every cell reads as LibreOffice works it out
// (in Gnumeric's book, as Gnumeric saved it), or is named to the user; the cells of each table
// marked so are worked out in every book.
#include "common/EscritoresXls.h"
#include "common/LectoresExternos.h"
#include "common/LibreOffice.h"
#include "core/XlsReader.h"
#include "core/XlsxFormula.h"
#include "core/Xlsx.h"
#include "core/XlsxReader.h"
#include "core/XlsxWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <iostream>
#include <gtest/gtest.h>
#include <memory>

namespace {

using kvtest::CeldaOpenpyxl;

// A formula of a table, whether a book without results must have it worked out (not named), and
// whether only an .xlsx spells it (a function the old .xls writers know no name for).
struct Caso {
    QString formula;
    bool siempre = true;
    bool soloXlsx = false;
};
struct Tabla {
    QString hoja;
    QList<CeldaOpenpyxl> datos; // beside the formulas, from column D on
    QList<Caso> casos;          // column B, from row 1
    // Every cell is a figure LibreOffice and Gnumeric must share: in a book without results, one
    // not named reads as Gnumeric works it out too.
    bool comoGnumeric = false;
};

// Sums that cancel but for the last bits of their numbers: 0 in LibreOffice, the hair in Gnumeric,
// which works in more bits: named in a book without results, as is what is decided on such a sum
// (INT, a comparison, IF) where the two readings part ways. What both read alike (the sum plus 1,
// its rounding) is worked out.
const Tabla kCeros{"Ceros",
                   {{"D1", 0.5, {}}, {"D2", 0.4, {}}, {"D3", 0.1, {}}, {"D4", 1, {}}},
                   {
                       {"D1-D2-D3", false},
                       {"0.5-0.4-0.1", false},
                       {"(0.1+0.2)-0.3", false},
                       {"1-0.9-0.1", false},
                       {"D1-D2-D3+1"},
                       {"-(D1-D2-D3)+5"},
                       {"D4*3-D4-D4-D4"},
                       {"100000.1-100000-0.1", false}, // apart beyond the last bits: no zero
                       {"ROUND(D1-D2-D3,2)"},
                       {"INT(D1-D2-D3)", false},
                       {"IF(D1-D2-D3<0,\"neg\",\"no\")", false},
                       {"(D1+D2-D3-D2-D2)=0", false},
                       {"(D1-D2-D3)=0", false},
                       {"D1-D2-D3>=0", false},
                       {"IF(D1-D2-D3=0,\"cero\",\"no\")", false},
                       {"1/(D1-D2-D3)", false},
                       {"MAX(0,D1-D2-D3)"},
                       {"MIN(0,D1-D2-D3)", false},
                       {"INT(D4-D3-D3-D3-D3-D3-D3-D3-D3-D3-D3)", false},
                   }};

// ROUNDUP and ROUNDDOWN as LibreOffice rounds: to the digits asked, not first to fifteen.
const Tabla kRedondeos{"Redondeos",
                       {{"D1", 1234.5, {}}},
                       {
                           {"ROUNDUP(0.30000000000000004,14)"},
                           {"ROUNDUP(-0.30000000000000004,14)"},
                           {"ROUNDDOWN(0.30000000000000004,14)"},
                           {"ROUNDUP(3.0000000000000004,0)", false},
                           {"ROUNDDOWN(2.9999999999999996,0)", false},
                           {"ROUNDUP(0.1*3,1)"},
                           {"ROUNDUP(2.341,2)+ROUNDDOWN(-2.349,2)", false},
                           {"ROUNDUP(-3980696.3,6)", false},
                           {"ROUNDDOWN(73303.88,8)", false},
                           {"ROUNDUP(44045810.1803,6)", false},
                           {"ROUNDUP(1234.5678,-2)"},
                           {"ROUNDDOWN(1.0000000000000002,15)"},
                           {"ROUNDUP(D1*1.16,2)"},
                           {"ROUND(2.675,2)"},
                           {"ROUND(-2.5,0)"},
                       }};

// A sheet's formulas that name the sheet itself, as references to its own cells.
const Tabla kTarifas{"Tarifas", {{"D1", 1, {}}, {"D2", 2, {}}, {"D3", 150, {}}}, {}};
const Tabla kCalc{"Calc",
                  {{"D1", 10, {}}, {"E1", 1, {}}, {"F1", "uno", {}}, {"E2", 2, {}}, {"F2", "dos", {}}},
                  {
                      {"Tarifas!D3*2+Calc!D1"},
                      {"SUM(Calc!B1,Calc!D1)"},
                      {"Calc!B2+'Calc'!B1"},
                      {"VLOOKUP(2,Calc!E1:F2,2,FALSE)"},
                      {"Calc!B1*Tarifas!D2"},
                  }};

// The counting, date and text functions payroll sheets use.
const Tabla kFunciones{"Funciones",
                       {{"D1", 3, {}},
                        {"D2", "5", {}},
                        {"D4", 46097, {}},
                        {"D5", "abc", {}},
                        {"D6", "=\"\"", {}},
                        {"E1", 2, {}},
                        {"E2", 4, {}},
                        {"E3", 6, {}},
                        {"E4", 8, {}},
                        {"F1", 1, {}},
                        {"F2", 2, {}},
                        {"F3", 3, {}},
                        {"F4", 4, {}},
                        {"G1", "Kronvale", {}},
                        {"G2", 12312, {}},
                        {"G3", "😀x😀yz", {}},
                        {"H1", true, {}}},
                       {
                           {"COUNT(D1:D6)"},
                           {"COUNT(E1:F4,7)"},
                           {"COUNTA(D1:D6)"},
                           {"COUNTA(D1:D6,1/0)"},
                           {"COUNTBLANK(D1:D6)"},
                           {"COUNTBLANK(D1:E10)"},
                           {"AVERAGE(E1:E4)"},
                           {"AVERAGE(D1:D5)"},
                           {"IF(ISERROR(AVERAGE(D5)),-1,0)"},
                           {"SUMPRODUCT(E1:E4,F1:F4)"},
                           {"SUMPRODUCT(D1:D2,E1:E2)"},
                           {"IF(ISERROR(SUMPRODUCT(E1:E4,F1:F3)),\"distintas\",0)"},
                           {"VALUE(\"12\")"},
                           {"VALUE(D2)"},
                           {"VALUE(\" -7 \")"},
                           {"VALUE(D3)", false},
                           {"DAY(D4)"},
                           {"MONTH(D4)"},
                           {"YEAR(D4)"},
                           {"DAY(46097.75)"},
                           {"WEEKDAY(D4)"},
                           {"WEEKDAY(D4,2)"},
                           {"WEEKDAY(D4,3)"},
                           {"WEEKDAY(D4+5,11)"},
                           {"IF(ISERROR(WEEKDAY(D4,4)),\"tipo\",0)"},
                           {"FIND(\"v\",G1)"},
                           {"FIND(\"a\",G1,2)"},
                           {"IF(ISERROR(FIND(\"K\",G1,2)),0,1)"},
                           {"FIND(1,G2,2)"},
                           {"SQRT(E2*4)"},
                           {"IF(ISERROR(SQRT(-1)),\"negativo\",0)"},
                           {"ISNA(VLOOKUP(99,E1:F4,2,FALSE))"},
                           {"ISNA(D1)"},
                           {"ISNA(1/0)"},
                           {"PRODUCT(E1:E2,3)"},
                           {"PRODUCT(D5)"},
                           {"TRUNC(2.789,2)"},
                           {"TRUNC(-2.789)"},
                           {"TRUNC(73303.88,8)", false},
                           {"POWER(2,10)"},
                           {"ISERR(1/0)"},
                           {"ISERR(VLOOKUP(99,E1:F4,2,FALSE))"},
                           {"ISLOGICAL(D1>0)"},
                           {"ISNONTEXT(D3)"},
                           {"ISNONTEXT(D6)"},
                           {"EXACT(\"abc\",\"ABC\")"},
                           {"EXACT(G2,\"12312\")"},
                           {"T(G1)&T(G2)"},
                           {"REPLACE(G1,2,3,\"-\")"},
                           {"LEN(G3)"},
                           {"LEFT(G3,1)&\"|\"&LEFT(G3,3)"},
                           {"RIGHT(G3,4)&\"|\"&RIGHT(G3,9)"},
                           {"MID(G3,2,2)&\"|\"&MID(G3,3,1)&\"|\"&MID(G3,6,1)&\"|\"&MID(G3,5,9)"},
                           {"HOUR(46097.75)"},
                           {"MINUTE(0.354166666666667)"},
                           {"SECOND(TIME(8,30,29))"},
                           {"TIME(8,30,0)"},
                           {"IF(ISERROR(TIME(0,-30,0)),\"antes\",0)"},
                           // Where the spreadsheets differ: a logical cell (a number to
                           // LibreOffice), a day before March 1900, a decimal text, a fraction
                           // of an hour.
                           {"COUNT(H1,D1)", false},
                           {"DAY(30)", false},
                           {"VALUE(\"1.5\")", false},
                           {"TIME(8.5,0,0)", false},
                       }};

// A long column of amounts of two decimals, added as the spreadsheets add them: to the cent of
// their total (E1), which plain adding misses in the last digits; and sums that cancel but for a
// hair, 0 in LibreOffice as the + operator's and the hair in Gnumeric: named.
QList<CeldaOpenpyxl> importes()
{
    QList<CeldaOpenpyxl> d{{"E1", 6244633, {}}, {"G1", 0.1, {}}, {"G2", 0.2, {}}, {"G3", -0.3, {}},
                           {"H1", 1, {}},       {"H2", 1, {}},   {"H3", 1, {}}};
    for (int i = 1; i <= 10000; ++i) d.append({QStringLiteral("D%1").arg(i), ((i * 104729) % 124900 + 1) / 100.0, {}});
    return d;
}
const Tabla kSumas{"Sumas",
                   importes(),
                   {
                       {"SUM(D1:D10000)"},
                       {"INT(SUM(D1:D10000)*10)"},
                       {"SUM(D1:D10000)=E1"},
                       {"IF(SUM(D1:D10000)>=E1,\"completo\",\"falta\")"},
                       {"INT(SUMIF(D1:D10000,\">0\")*10)"},
                       {"SUM(0.1,0.2,-0.3)", false},
                       {"SUM(G1:G3)", false},
                       {"AVERAGE(G1:G3)", false},
                       {"SUMPRODUCT(G1:G3,H1:H3)", false},
                       {"SUMIF(G1:G3,\"<1\")", false},
                       {"INT(SUMIFS(D1:D10000,D1:D10000,\">0\")*10)", true, true},
                       {"INT(AVERAGEIF(D1:D10000,\">0\")*10000000)", true, true},
                       {"SUMIFS(G1:G3,H1:H3,1)", false, true},
                       {"AVERAGEIFS(G1:G3,H1:H3,1,G1:G3,\"<>5\")", false, true},
                       {"SUM(G1:G3)+5"},
                       {"MOD(SUM(D1:D240),1)", false},
                       {"MOD(SUM(D1:D10000),7)"},
                       {"SUBTOTAL(9,D1:D10000)"},
                       {"INT(SUBTOTAL(109,D1:D10000)*10)", false}, // #NUM! in Gnumeric
                       {"INT(SUBTOTAL(101,D1:D10000)*10000000)", false},
                       {"IF(SUM(G1:G3)=0,\"cero\",\"no\")", false},
                       // Where the spreadsheets part ways: named in a book without results, in
                       // Gnumeric's what it saved.
                       {"10000000000000000+1-10000000000000000", false},
                       {"COUNT(1,TRUE)", false},
                       {"TIME(1,-30,0)", false},
                   }};

// TRUNC of a number alone cuts it at its fifteen digits, the day before midnight stays that day;
// ROUNDUP and ROUNDDOWN keep a whole number whole, whatever its digits. Where LibreOffice's
// rounding to twelve digits first and another spreadsheet's part ways, named or the saved result.
const Tabla kTruncados{"Truncados",
                       {{"D1", 45366.999999999, {}}, {"D2", 123456789012345.0, {}}, {"D3", 1234567890123456.0, {}}},
                       {
                           {"TRUNC(-8.9999999999999)"},
                           {"TRUNC(D1)"},
                           {"DAY(TRUNC(D1))"},
                           {"WEEKDAY(TRUNC(D1))"},
                           {"TRUNC(D3/3)"},
                           {"ROUNDUP(D2,0)"},
                           {"ROUNDDOWN(0-D2,0)"},
                           {"ROUNDUP(123456789012345,0)"},
                           {"TRUNC(2.789,2)"},
                           {"TRUNC(73303.88,8)", false},
                           {"DAY(D1)", false},
                           {"TRUNC(2.9999999999999996)", false},
                           {"TRUNC(8.9999999999999,0)", false},
                           {"ROUNDUP(123456789012345.5,0)", false},
                       }};

// Error values are results: worked out as both spreadsheets give them, shown as the error, caught
// by the functions that catch them and left out by those that skip them. Where the spreadsheets
// part ways (an error against <>), named or the saved result.
const Tabla kErrores{"Errores",
                     {{"D1", 10, {}},
                      {"D2", 3, {}},
                      {"D3", "x", {}},
                      {"D4", 10, {}},
                      {"D5", "=NA()", {}},
                      {"D6", "=1/0", {}},
                      {"D7", "=MOD(5,0)", {}},
                      {"E1", 1, {}},
                      {"E2", 2, {}},
                      {"E3", 3, {}},
                      {"E4", 4, {}},
                      {"E5", 5, {}},
                      {"E6", 6, {}},
                      {"E7", 7, {}}},
                     {
                         {"NA()"},
                         {"1/0"},
                         {"MOD(5,0)"},
                         {"D5*2"},
                         {"\"a\"+1"},
                         {"0-\"a\""},
                         {"COUNTIF(D1:D7,10)"},
                         {"SUMIF(D1:D7,\">1\")"},
                         {"SUMIF(D1:D7,\">1\",E1:E7)"},
                         {"SUMIFS(E1:E7,D1:D7,\">1\")", true, true},
                         {"SUMIFS(E1:E7,D1:D7,10,E1:E7,\">1\")", true, true},
                         {"SUMIFS(D1:D7,E1:E7,\">4\")", false, true}, // #N/A first, #DIV/0! last: named
                         {"AVERAGEIF(D1:D7,\">1\")", true, true},
                         {"AVERAGEIF(D1:D7,\">1\",E1:E7)", true, true},
                         {"AVERAGEIF(D1:D7,\">100\")", true, true},
                         {"AVERAGEIFS(E1:E7,D1:D7,\"x\",E1:E7,3)", true, true},
                         {"AVERAGEIFS(D1:D7,E1:E7,\"<5\",D1:D7,\">=3\")", true, true},
                         {"COUNT(D1:D7)"},
                         {"COUNTA(D1:D7)"},
                         {"MAX(D1:D7)"},
                         {"MIN(D1:D7)"},
                         {"SUM(D1:D7)"},
                         {"AVERAGE(D1:D7)"},
                         {"IF(ISERROR(D6),\"error\",D6)"},
                         {"ISNA(D5)"},
                         {"ISERR(D5)"},
                         {"ISERROR(D7)"},
                         {"IF(ISNA(D6),1,2)"},
                         {"COUNTIF(D1:D7,\"<>10\")", false},
                         {"IFERROR(D5,\"vacía\")", true, true},
                         {"IFERROR(\"a\"+1,\"valor\")", true, true},
                         {"_xlfn.IFNA(1/0,\"x\")", true, true},
                         {"_xlfn.IFNA(D5,\"x\")", true, true},
                         {"IFERROR(SUM(D1:D7),-1)", true, true},
                     }};

// SUBTOTAL: its functions over ranges without the cells that hold SUBTOTAL themselves (nor
// those whose formula calls it among other things, nor its own), an error among them passed on as
// its function passes it, a function number beyond 1 to 11 and 101 to 111 an error. Where the
// spreadsheets part ways or the program does not work it out (STDEV), named or the saved result.
const Tabla kSubtotales{"Subtotales",
                        {{"D1", 1, {}},
                         {"D2", 2, {}},
                         {"D3", 3, {}},
                         {"D4", 4, {}},
                         {"D5", 5, {}},
                         {"D6", 6, {}},
                         {"D7", "=SUBTOTAL(9,D1:D6)", {}},
                         {"D8", "=1+SUBTOTAL(9,D1:D2)", {}},
                         {"E1", 1, {}},
                         {"E2", "=1/0", {}},
                         {"E3", 3, {}},
                         {"E4", "=NA()", {}},
                         {"F1", 1234.56, {}},
                         {"F2", 1234.56, {}},
                         {"F3", 1234.57, {}},
                         {"G1", 0.1, {}},
                         {"G2", 0.2, {}},
                         {"G3", 0.3, {}},
                         {"H1", 0.3, {}},
                         {"H2", "=0.1+0.2", {}}},
                        {
                            {"SUBTOTAL(9,D1:D8)"},
                            {"SUBTOTAL(109,D1:D8)", false}, // 101 to 111: #NUM! in Gnumeric
                            {"SUBTOTAL(1,D1:D8)"},
                            {"SUBTOTAL(2,D1:D8)"},
                            {"SUBTOTAL(3,D1:D8)"},
                            {"SUBTOTAL(4,D1:D8)"},
                            {"SUBTOTAL(105,D1:D8)", false},
                            {"SUBTOTAL(6,D1:D6)"},
                            {"SUBTOTAL(9,D1:D3,D5:D8)"},
                            {"SUBTOTAL(9,B1:B2)"},
                            {"SUBTOTAL(9,Subtotales!D1:D8)"},
                            {"SUBTOTAL(9,D1:D8,B1:B30)"}, // itself among them: left out, as every subtotal
                            {"SUM(D1:D8)"},
                            {"SUBTOTAL(12,D1:D6)", false}, // an error of another kind in each spreadsheet
                            {"SUBTOTAL(0,D1:D6)", false},
                            {"SUBTOTAL(112,D1:D6)", false},
                            {"IF(ISERROR(SUBTOTAL(100,D1:D6)),\"mal\",0)"},
                            {"SUBTOTAL(9,E1:E4)"},
                            {"IF(ISNA(SUBTOTAL(9,E3:E4)),\"na\",0)"},
                            {"SUBTOTAL(2,E1:E4)"},
                            {"SUBTOTAL(103,E1:E4)", false},
                            {"SUBTOTAL(7,D1:D6)"},
                            {"SUBTOTAL(8,D1:D8)"},
                            {"SUBTOTAL(10,D1:D6,2.5)"},
                            {"SUBTOTAL(11,D1:D6)"},
                            {"SUBTOTAL(7,G1:G3)"},
                            {"SUBTOTAL(11,G1:G3)"},
                            {"SUBTOTAL(10,H1:H2)"}, // one number to both: no deviation
                            {"SUBTOTAL(7,D5)"},
                            {"SUBTOTAL(8,D5)"},
                            {"IF(ISERROR(SUBTOTAL(11,E1:E4)),\"error\",0)"},
                            {"SUBTOTAL(10,F1:F3)", false}, // the decimals' last bits show in the fifteen digits
                            {"SUBTOTAL(107,D1:D6)", false},
                            {"SUBTOTAL(9.5,D1:D6)"},
                            {"SUBTOTAL(9,5)"},
                            {"SUBTOTAL(-0.5,D1:D6)", false}, // an error of another kind in each
                            {"SUBTOTAL(8.999999999999999,D1:D6)", false}, // 9 to fifteen digits, 8 cut
                            {"SUBTOTAL(8.99999999999999999,D1:D6)", false, true}, // 9 in a double (as an .xls holds it), 8 to every digit typed
                            {"SUBTOTAL(9.00000000000000001,D1:D6)"},
                            {"SUBTOTAL(9.00000000000001,D1:D6)"},
                            {"SUBTOTAL(2.7,D1:D6,5)"},
                            {"SUBTOTAL(4,D1:D6,50)"},
                            {"SUBTOTAL(9,Sumas!G1:G3)", false}, // another sheet's subtotals are not read here
                        }};

// Whole numbers (and halves) past a double's 53 bits: Gnumeric keeps them to 64 bits, LibreOffice
// to 53, so 1E16+1-1E16 is 1 in one and 0 in the other. Where their figures part ways the cell is
// named in a book without results; where they meet it is worked out.
const Tabla kEnteros{"Enteros",
                     {{"D1", 1e16, {}}, {"D2", 1, {}}, {"D3", 9007199254740992.0, {}}, {"D4", 0.5, {}}, {"D5", 0.1, {}}, {"E1", "=D1+D2", {}}},
                     {
                         {"10000000000000000+1-10000000000000000", false},
                         {"2^53+1-2^53", false},
                         {"(10000000000000000+1)*1-10000000000000000", false},
                         {"-(D1+D2)+D1", false},
                         {"D1+2-D1", false},
                         {"D3+D3+1-D3-D3", false},
                         {"(D3+1)*2-2*D3", false},
                         {"D1+D4-D1", false},
                         {"SUM(D1,D2,-D1)", false},
                         {"SUM(D1:D2)-D1", false},
                         {"D1+D2=D1", false},
                         {"IF(D1+D2-D1=0,\"cero\",\"no\")", false},
                         {"E1-D1", false}, // a cell holding 1E16+1: the bits it keeps are not lost in it
                         {"(D1+D2-D1)/3", false},
                         {"(D1+D2-D1)*D5", false},
                         {"AVERAGE(D1,D2,-D1)", false},
                         {"MAX(D1+D2,0)-D1", false},
                         {"MAX(D1+D2,D4)+D5-D1", false},
                         {"MIN(D1+D2,D3*3)-D1", false},
                         {"9007199254740993-D3", false, true}, // an .xls holds the literal as a double
                         // Where both meet: worked out.
                         {"D1-D1+1"},
                         {"D3*2-D3-D3+D2"},
                         {"D5+0.2-0.3", false}, // a hair in doubles, which Gnumeric's more bits cancel: named
                         {"SUM(D2,D4,D5)"},
                     },
                     true};

// Where LibreOffice and Gnumeric give different answers over the same cells: the error a range
// gives when it holds several (the first row by row in one, column by column or the last in the
// other), an error cell against a criterion naming it, the kind of error of some functions,
// whole numbers past 2^53 compared, and logical cells under the COUNTIF family's criteria. Named
// in a book without results; where the two agree, worked out.
const Tabla kPartes{"Partes",
                    {{"D1", "=NA()", {}},
                     {"D2", "=1/0", {}},
                     {"D3", "=\"a\"+1", {}},
                     {"D4", 5, {}},
                     {"E1", 1, {}},
                     {"E2", 1, {}},
                     {"E3", 1, {}},
                     {"E4", 1, {}},
                     {"F1", true, {}},
                     {"F2", false, {}},
                     {"F3", 1, {}},
                     {"F4", "x", {}},
                     {"F5", 0, {}},
                     {"G1", "😀", {}},
                     {"G2", "ab", {}},
                     {"H1", 5, {}},
                     {"I1", "=NA()", {}},
                     {"H2", "=1/0", {}},
                     {"I2", 3, {}}},
                    {
                        {"SUM(D1:D4)"},
                        {"IF(ISNA(MAX(D1:D4)),1,0)"},
                        {"SUMIF(E2:E4,1,D3:D5)"},
                        {"SUMIF(E1:E4,1,H1:H4)"},
                        {"SUM(H1:I2)", false},
                        {"MAX(H1:I2)", false},
                        {"SUMPRODUCT(H1:I2,H1:I2)", false},
                        {"SUMIF(E1:E4,1,D1:D4)", false},
                        {"SUMIFS(D1:D4,E1:E4,1)", false, true},
                        {"AVERAGEIF(E1:E4,1,D1:D4)", false, true},
                        {"COUNTIF(E1:E4,\"#N/A\")"},
                        {"COUNTIF(D1:D4,\"#N/A\")", false},
                        {"COUNTIF(D1:D4,\"#DIV/0!\")", false},
                        {"0^-1"},
                        {"ISERR(SQRT(-1))"},
                        {"ISNA(TIME(-1,0,0))"},
                        {"ISERROR(WEEKDAY(46097,0))"},
                        {"IFERROR(POWER(0,-1),7)", true, true},
                        {"SQRT(-1)", false},
                        {"TIME(-1,0,0)", false},
                        {"WEEKDAY(46097,0)", false},
                        {"POWER(0,-1)", false},
                        {"SUBTOTAL(12,E1:E4)", false},
                        {"SUBTOTAL(109,E1:E4)", false},
                        {"9007199254740992=9007199254740992"},
                        {"10000000000000000=10000000000000000+1000"},
                        {"2^53+2=2^53", false},
                        {"9007199254740994=9007199254740992", false},
                        {"9007450510327858+6=9007450510327858", false},
                        {"2^53<2^53+2", false},
                        {"COUNTIF(G1:G2,\"?\")"},
                        {"COUNTIF(G1:G2,\"??\")"},
                        {"COUNTIF(F1:F5,\"x\")"},
                        {"COUNTIF(F1:F5,\"<>x\")"},
                        {"COUNTIF(F1:F5,\"<x\")"},
                        {"COUNTIF(F1:F2,\"x*\")"},
                        {"COUNTIF(F1:F5,5)"},
                        {"COUNTIF(F1:F5,\">5\")"},
                        {"COUNTIF(F1:F5,\"<>5\")"},
                        {"SUMIF(E1:E2,1,F2:F3)"},
                        {"COUNTIF(F1:F5,1)", false},
                        {"COUNTIF(F1:F5,\">0\")", false},
                        {"COUNTIF(F1:F5,\"<>0\")", false},
                        {"COUNTIF(F1:F5,\"T*\")", false},
                        {"SUMIF(E1:E2,1,F1:F2)", false},
                        {"AVERAGEIF(E1:E2,1,F2:F3)", false, true},
                    },
                    true};

const QList<const Tabla*> kTablas{&kCeros, &kRedondeos, &kTarifas, &kCalc, &kFunciones, &kSumas, &kTruncados, &kErrores, &kSubtotales, &kEnteros, &kPartes};

// The tables Spreadsheet::WriteExcel writes: its formula parser reads no sign before a parenthesis,
// a text or a reference.
const QList<const Tabla*> kTablasWriteExcel{&kSumas, &kTruncados, &kErrores};

// Every table's sheet (those of `solo` filled, when given); for an .xls, without the formulas only
// an .xlsx spells.
QList<QPair<QString, QList<CeldaOpenpyxl>>> hojas(bool xls = false, const QList<const Tabla*>& solo = {})
{
    QList<QPair<QString, QList<CeldaOpenpyxl>>> h;
    for (const Tabla* t : kTablas) {
        if (!solo.isEmpty() && !solo.contains(t)) {
            h.append({t->hoja, {}});
            continue;
        }
        QList<CeldaOpenpyxl> celdas = t->datos;
        for (int i = 0; i < t->casos.size(); ++i)
            if (!(xls && t->casos[i].soloXlsx)) celdas.append({QStringLiteral("B%1").arg(i + 1), "=" + t->casos[i].formula, {}});
        h.append({t->hoja, celdas});
    }
    return h;
}

// The book as the program's own writer leaves it: every formula's result 0.
bool escribeConLibxlsxwriter(const QString& archivo)
{
    XlsxWriter w(archivo);
    bool ok = true;
    for (const auto& [nombre, celdas] : hojas()) {
        ok = ok && w.addSheet(nombre);
        for (const CeldaOpenpyxl& c : celdas) {
            int fila = 0, col = 0;
            ok = ok && Xlsx::parseCellRef(c.ref, fila, col);
            const QString texto = c.valor.toString();
            if (c.valor.typeId() == QMetaType::QString && texto.startsWith('='))
                ok = ok && w.setFormula(fila, col, texto.mid(1), 0.0, XlsxWriter::Style());
            else
                ok = ok && w.setCell(fila, col, c.valor.typeId() == QMetaType::Int ? QVariant(c.valor.toDouble()) : c.valor);
        }
    }
    return ok && w.save();
}

// The results a book saved, as openpyxl reads them: per sheet, {"B1": value}.
QJsonArray guardados(const QString& xlsx, QString* error)
{
    QProcess p;
    const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    p.start(python, {"-c", "import sys, json, openpyxl\n"
                           "wb = openpyxl.load_workbook(sys.argv[1], data_only=True)\n"
                           "print(json.dumps([{c.coordinate: c.value for r in ws.iter_rows() for c in r if c.value is not None} "
                           "for ws in wb.worksheets]))",
                     xlsx});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

struct Libro {
    QString escritor;
    QString archivo;
    bool conResultados = false;
    QJsonArray guardado = {}; // Gnumeric's book: what it saved, per sheet {"B1": value}
    QList<const Tabla*> tablas = {}; // those the book holds; none: every one
};

// Cells of the tables where LibreOffice and Gnumeric still part ways and the program gives
// LibreOffice's reading unnamed: decimals Gnumeric reads to more bits than a double holds, which
// its roundings, truncations, remainders and days then follow, and sums that cancel exactly in
// doubles but not in its bits. Every other cell not named reads as both.
const QStringList kAunComoLibreOffice{
    "(D1+D2-D3-D2-D2)=0",
};

// What the books without results give, every table's cells counted against both spreadsheets.
struct Cuenta {
    int celdas = 0, nombradas = 0, nombradasIguales = 0, silenciosas = 0;
};
Cuenta s_cuenta;

class FormulasComoLibreOffice : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite()
    {
        if (s_cuenta.celdas)
            std::cout << "[ fórmulas ] " << s_cuenta.celdas << " celdas de libros sin resultados: " << s_cuenta.nombradas << " nombradas ("
                      << s_cuenta.nombradasIguales << " que LibreOffice y Gnumeric calculan igual), " << s_cuenta.silenciosas
                      << " distintas en silencio de LibreOffice o de Gnumeric" << std::endl;
        s_cuenta = {};
        s_dir.reset();
        s_libros.clear();
        s_libreOffice.clear();
        s_gnumeric = {};
    }
    // Every book's cells of the table against LibreOffice's.
    void compara(const Tabla& t);

    static std::unique_ptr<QTemporaryDir> s_dir;
    static QList<Libro> s_libros;
    static QList<kvtest::HojaLibreOffice> s_libreOffice; // LibreOffice's working out of openpyxl's book
    static QJsonArray s_gnumeric;                         // Gnumeric's, as it saved it
    static QString s_error;
};

std::unique_ptr<QTemporaryDir> FormulasComoLibreOffice::s_dir;
QList<Libro> FormulasComoLibreOffice::s_libros;
QList<kvtest::HojaLibreOffice> FormulasComoLibreOffice::s_libreOffice;
QJsonArray FormulasComoLibreOffice::s_gnumeric;
QString FormulasComoLibreOffice::s_error;

void FormulasComoLibreOffice::SetUpTestSuite()
{
    if (!kvtest::hayLibreOffice()) return;
    s_dir = std::make_unique<QTemporaryDir>();
    const QDir d(s_dir->path());
    for (const char* carpeta : {"fods", "xlsx", "xls"}) d.mkpath(carpeta);
    const QString openpyxl = d.filePath("tablas.xlsx"), xlwt = d.filePath("tablas.xls"), propio = d.filePath("propio.xlsx");
    const QString gnumeric = d.filePath("gnumeric.xlsx"), writeExcel = d.filePath("writeexcel.xls");
    QString error;
    if (!kvtest::escribeConOpenpyxl(openpyxl, hojas(), &error) || !kvtest::escribeConXlwt(xlwt, hojas(true), &error) ||
        !kvtest::escribeConWriteExcel(writeExcel, hojas(true, kTablasWriteExcel), &error)) {
        s_error = error;
        return;
    }
    if (!escribeConLibxlsxwriter(propio)) {
        s_error = "No se escribió " + propio;
        return;
    }
    s_libros = {{"openpyxl", openpyxl}, {"xlwt", xlwt}, {"libxlsxwriter", propio}, {"writeexcel", writeExcel, false, {}, kTablasWriteExcel}};
    QList<kvtest::LoteLibreOffice> lotes{{{openpyxl}, "fods", d.filePath("fods")},
                                         {{openpyxl}, "xlsx", d.filePath("xlsx")},
                                         {{openpyxl}, "xls", d.filePath("xls")}};
    if (kvtest::hayGnumeric()) {
        const QStringList fallas = kvtest::correJuntos({kvtest::gnumeric(openpyxl, gnumeric, "xlsx2")});
        if (!fallas.value(0).isEmpty()) {
            s_error = fallas.value(0);
            return;
        }
    }
    // LibreOffice once: its working out of the book, and the book saved by it.
    const QList<QStringList> hechos = kvtest::libreOfficeJuntos(lotes, &s_error);
    if (hechos.isEmpty()) return;
    s_libreOffice = kvtest::leeFods(hechos[0].value(0), &s_error);
    s_libros.append({"libreoffice", hechos[1].value(0), true});
    s_libros.append({"libreoffice", hechos[2].value(0), true});
    if (kvtest::hayGnumeric()) {
        s_gnumeric = guardados(gnumeric, &s_error);
        s_libros.append({"gnumeric", gnumeric, true, s_gnumeric});
    }
}

// The reader's value is LibreOffice's: a number to the digits LibreOffice writes, a time of day,
// a text, a logical value, an error as any error.
bool mismo(const kvtest::CeldaLibreOffice& lo, const QVariant& v)
{
    const int t = v.typeId();
    if (lo.tipo.isEmpty()) return !v.isValid() || (t == QMetaType::QString && v.toString().isEmpty());
    if (lo.tipo == "string") return t == QMetaType::QString && v.toString() == lo.valor;
    // An error of the same kind; LibreOffice saves an error of its own ("Err:502") as #VALUE!.
    if (lo.tipo == "error") return t == QMetaType::QString && v.toString() == (lo.texto.startsWith("Err:") ? QStringLiteral("#VALUE!") : lo.texto);
    if (lo.tipo == "time") {
        static const QRegularExpression hora("^PT(\\d+)H(\\d+)M(\\d+(?:\\.\\d+)?)S$");
        const QRegularExpressionMatch m = hora.match(lo.valor);
        const double dia = (m.captured(1).toDouble() * 3600 + m.captured(2).toDouble() * 60 + m.captured(3).toDouble()) / 86400;
        return m.hasMatch() && t == QMetaType::Double && std::fabs(v.toDouble() - dia) < 1e-9;
    }
    if (lo.tipo == "boolean") return (t == QMetaType::Bool || t == QMetaType::Double) && v.toDouble() == (lo.valor == "true" ? 1 : 0);
    // A comparison's result in a book without results: LibreOffice shows its number.
    if (t != QMetaType::Double && t != QMetaType::Bool) return false;
    // LibreOffice writes a number to fifteen digits and twenty decimals at most.
    const double a = v.toDouble(), b = lo.valor.toDouble();
    return a == b || std::fabs(a - b) <= std::max(1e-14 * std::max(std::fabs(a), std::fabs(b)), 5e-21);
}

// A result the book saved, as openpyxl reads it, as LibreOffice's cells are compared.
kvtest::CeldaLibreOffice guardada(const QJsonValue& r)
{
    if (r.isBool()) return {"boolean", r.toBool() ? "true" : "false", {}};
    if (r.isDouble()) return {"float", QString::number(r.toDouble(), 'g', 17), {}};
    if (r.isString() && Xlsx::isErrorText(r.toString())) return {"error", {}, r.toString()};
    if (r.isString()) return {"string", r.toString(), r.toString()};
    return {};
}

QString muestra(const QVariant& v) { return v.isValid() ? QStringLiteral("%1 %2").arg(v.typeName(), v.toString()) : "(vacía)"; }

template <class Lector>
void revisa(Lector& r, const Libro& l, const Tabla& t, const QList<kvtest::HojaLibreOffice>& libreOffice, const QJsonArray& gnumeric)
{
    int hoja = 0;
    for (int i = 0; i < libreOffice.size(); ++i)
        if (libreOffice[i].nombre == t.hoja) hoja = i + 1;
    ASSERT_GT(hoja, 0) << t.hoja.toStdString();
    ASSERT_TRUE(r.selectSheet(hoja)) << r.error().toStdString();
    for (int i = 0; i < t.casos.size(); ++i) {
        const Caso& c = t.casos[i];
        if (c.soloXlsx && !l.archivo.endsWith(".xlsx")) continue;
        const QVariant v = r.value(i + 1, 2);
        const kvtest::CeldaLibreOffice lo = libreOffice[hoja - 1].celdas.value({i + 1, 2});
        const std::string donde = (l.escritor + " " + QFileInfo(l.archivo).fileName() + " " + c.formula).toStdString();
        const bool nombrada = !r.problem(i + 1, 2).isEmpty();
        // What the sender's program saved may stand: Gnumeric's own working out.
        const bool guardado =
            !l.guardado.isEmpty() && mismo(guardada(l.guardado[hoja - 1].toObject().value(QStringLiteral("B%1").arg(i + 1))), v);
        EXPECT_TRUE(nombrada || mismo(lo, v) || guardado)
            << donde << ": LibreOffice " << lo.tipo.toStdString() << " " << (lo.tipo == "error" ? lo.texto : lo.valor).toStdString()
            << ", leída " << muestra(v).toStdString();
        // In a book its sender calculated, what it saved is what the cell reads, never the
        // program's own figure in its place.
        const QJsonValue g = l.guardado.isEmpty() ? QJsonValue(QJsonValue::Undefined)
                                                  : l.guardado[hoja - 1].toObject().value(QStringLiteral("B%1").arg(i + 1));
        if (!g.isUndefined()) {
            EXPECT_TRUE(nombrada || mismo(guardada(g), v)) << donde << ": guardado " << QJsonDocument(QJsonArray{g}).toJson(QJsonDocument::Compact).toStdString()
                                                           << ", leída " << muestra(v).toStdString();
        }
        if (c.siempre && !l.conResultados) {
            EXPECT_FALSE(nombrada) << donde << ": " << r.problem(i + 1, 2).toStdString();
        }
        if (!l.conResultados && !gnumeric.isEmpty()) {
            const kvtest::CeldaLibreOffice gn = guardada(gnumeric[hoja - 1].toObject().value(QStringLiteral("B%1").arg(i + 1)));
            ++s_cuenta.celdas;
            if (nombrada) {
                ++s_cuenta.nombradas;
                // The two alike: a number to fifteen digits, a text, a logical value, the same error.
                const bool iguales = lo.tipo == "error" ? gn.tipo == "error" && gn.texto == (lo.texto.startsWith("Err:") ? QStringLiteral("#VALUE!") : lo.texto)
                                     : lo.tipo == "string" ? gn.tipo == "string" && gn.valor == lo.valor
                                     : lo.tipo == "boolean" ? gn.tipo == "boolean" && gn.valor == lo.valor
                                                            : gn.tipo == "float" && mismo(lo, gn.valor.toDouble()) &&
                                                                  (lo.valor.toDouble() == 0) == (gn.valor.toDouble() == 0);
                s_cuenta.nombradasIguales += iguales;
            } else if (!mismo(lo, v) || !mismo(gn, v) || (lo.tipo == "float" && gn.tipo == "float" && (gn.valor.toDouble() == 0) != (v.toDouble() == 0))) {
                ++s_cuenta.silenciosas;
                EXPECT_TRUE(kAunComoLibreOffice.contains(c.formula))
                    << donde << ": LibreOffice " << lo.tipo.toStdString() << " " << (lo.tipo == "error" ? lo.texto : lo.valor).toStdString()
                    << ", Gnumeric " << gn.tipo.toStdString() << " " << (gn.tipo == "error" ? gn.texto : gn.valor).toStdString() << ", leída "
                    << muestra(v).toStdString();
            }
        }
        // A figure Gnumeric works out otherwise is named, not LibreOffice's taken for it.
        if (t.comoGnumeric && !l.conResultados && !gnumeric.isEmpty()) {
            const QJsonValue gn = gnumeric[hoja - 1].toObject().value(QStringLiteral("B%1").arg(i + 1));
            EXPECT_TRUE(nombrada || mismo(guardada(gn), v))
                << donde << ": Gnumeric " << QJsonDocument(QJsonArray{gn}).toJson(QJsonDocument::Compact).toStdString() << ", leída "
                << muestra(v).toStdString();
        }
    }
}

void FormulasComoLibreOffice::compara(const Tabla& t)
{
    if (!kvtest::hayLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) no está instalado: tools/deps.sh lo instala";
    ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString();
    ASSERT_FALSE(s_libreOffice.isEmpty());
    for (const Libro& l : std::as_const(s_libros)) {
        if (!l.tablas.isEmpty() && !l.tablas.contains(&t)) continue;
        if (l.archivo.endsWith(".xlsx")) {
            XlsxReader r(l.archivo);
            ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
            revisa(r, l, t, s_libreOffice, s_gnumeric);
        } else {
            XlsReader r(l.archivo);
            ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
            revisa(r, l, t, s_libreOffice, s_gnumeric);
        }
    }
}

TEST_F(FormulasComoLibreOffice, ASumThatCancelsButForItsLastBitsIsNamedAndWhatBothReadAlikeIsWorkedOut) { compara(kCeros); }

TEST_F(FormulasComoLibreOffice, RoundingUpAndDownKeepsTheDigitsAsked) { compara(kRedondeos); }

TEST_F(FormulasComoLibreOffice, ASheetNamingItselfReadsItsOwnCells) { compara(kCalc); }

TEST_F(FormulasComoLibreOffice, CountingDateAndTextFunctionsAreWorkedOut) { compara(kFunciones); }

TEST_F(FormulasComoLibreOffice, ALongColumnSumsToItsCentsAndASumThatCancelsIsNamed) { compara(kSumas); }

TEST_F(FormulasComoLibreOffice, TruncKeepsTheDayBeforeMidnightAndWholeNumbersStayWhole) { compara(kTruncados); }

TEST_F(FormulasComoLibreOffice, ErrorValuesAreResultsThatFunctionsCatchOrSkip) { compara(kErrores); }

TEST_F(FormulasComoLibreOffice, WholeNumbersPastADoublesBitsAreNamedWhereTheSpreadsheetsPartWays) { compara(kEnteros); }

TEST_F(FormulasComoLibreOffice, SubtotalLeavesOutNestedSubtotalsAndPassesErrorsOn) { compara(kSubtotales); }

TEST_F(FormulasComoLibreOffice, WhereTheSpreadsheetsPartWaysTheCellIsNamedAndWhereTheyMeetWorkedOut) { compara(kPartes); }

// SUBTOTAL over hidden rows, in books without results (openpyxl's, xlwt's): 1 to 11 keep rows
// hidden by hand and leave out those a filter hid, which a book does not tell from the others: on
// a sheet with an autofilter, or in filter mode, those are named, never guessed; so is every one
// on a sheet whose rows are hidden by default. 101 to 111, which leave out every hidden row in
// LibreOffice and are #NUM! in Gnumeric, are named. The rest read as LibreOffice works the books
// out again.
TEST(SubtotalesComoLibreOffice, HiddenRowsAreLeftOutByTheFunctionNumberAndFilteredOnesAreNamed)
{
    if (!kvtest::hayLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) no está instalado: tools/deps.sh lo instala";
    struct Caso {
        QString formula;
        bool ocultas; // a function number of 101 to 111: named on every sheet
    };
    const QList<Caso> casos{{"SUBTOTAL(9,D1:D6)", false},   {"SUBTOTAL(109,D1:D6)", true}, {"SUBTOTAL(102,D1:D6)", true},
                            {"SUBTOTAL(3,D1:D6)", false},   {"SUBTOTAL(101,D1:D6)", true}, {"SUBTOTAL(104,D3:D4)", true},
                            {"SUBTOTAL(2,D1:D6,D2)", false}};
    QStringList formulas;
    for (const Caso& c : casos) formulas << c.formula;
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("ocultas.xlsx"), xls = dir.filePath("ocultas_xlwt.xls");
    // Rows 2 and 4 hidden, on a sheet without a filter, on one with an autofilter over D, on one in
    // filter mode and on one whose rows are hidden by default.
    QProcess p;
    p.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
            {"-c", "import sys, json, openpyxl, xlwt\n"
                   "F = json.loads(sys.argv[3])\n"
                   "wb = openpyxl.Workbook(); wb.remove(wb.active)\n"
                   "for nombre in ('Manual', 'Filtro', 'Modo', 'Ocultas'):\n"
                   "    ws = wb.create_sheet(nombre)\n"
                   "    for i in range(1, 7): ws.cell(row=i, column=4, value=i)\n"
                   "    for i, f in enumerate(F, 1): ws.cell(row=i, column=2, value='=' + f)\n"
                   "    for r in (2, 4): ws.row_dimensions[r].hidden = True\n"
                   "    if nombre == 'Filtro': ws.auto_filter.ref = 'D1:D6'\n"
                   "    if nombre == 'Modo': ws.sheet_properties.filterMode = True\n"
                   "    if nombre == 'Ocultas': ws.sheet_format.zeroHeight = True\n"
                   "wb.save(sys.argv[1])\n"
                   "wb = xlwt.Workbook(); ws = wb.add_sheet('Manual')\n"
                   "for i in range(6): ws.write(i, 3, i + 1)\n"
                   "for i, f in enumerate(F): ws.write(i, 1, xlwt.Formula(f))\n"
                   "for r in (1, 3): ws.row(r).hidden = True\n"
                   "wb.save(sys.argv[2])\n",
             xlsx, xls, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(formulas)).toJson(QJsonDocument::Compact))});
    ASSERT_TRUE(p.waitForFinished(120000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    QString error;
    QDir(dir.path()).mkpath("fods");
    const QList<QStringList> hechos = kvtest::libreOfficeJuntos({{{xlsx, xls}, "fods", dir.filePath("fods"), true}}, &error);
    ASSERT_FALSE(hechos.isEmpty()) << error.toStdString();
    enum Hoja { Manual, Filtrada, Desconocida };
    const auto revisaHoja = [&](auto& r, const QString& archivo, int hoja, const kvtest::HojaLibreOffice& lo, Hoja como) {
        ASSERT_TRUE(r.selectSheet(hoja)) << r.error().toStdString();
        for (int i = 0; i < casos.size(); ++i) {
            const std::string donde = (QFileInfo(archivo).fileName() + " " + lo.nombre + " " + casos[i].formula).toStdString();
            const QVariant v = r.value(i + 1, 2);
            const bool nombrada = !r.problem(i + 1, 2).isEmpty();
            const kvtest::CeldaLibreOffice c = lo.celdas.value({i + 1, 2});
            EXPECT_TRUE(nombrada || mismo(c, v)) << donde << ": LibreOffice " << c.valor.toStdString() << ", leída " << muestra(v).toStdString();
            if (como == Manual && !casos[i].ocultas) EXPECT_FALSE(nombrada) << donde << ": " << r.problem(i + 1, 2).toStdString();
            // A row hidden by hand or filtered away, or rows hidden or not: not known, so not guessed;
            // a function of 101 to 111: the spreadsheets part ways.
            else EXPECT_TRUE(nombrada) << donde << ": leída " << muestra(v).toStdString();
        }
    };
    const QList<kvtest::HojaLibreOffice> loXlsx = kvtest::leeFods(hechos[0].value(0), &error);
    const QList<kvtest::HojaLibreOffice> loXls = kvtest::leeFods(hechos[0].value(1), &error);
    ASSERT_EQ(loXlsx.size(), 4) << error.toStdString();
    ASSERT_EQ(loXls.size(), 1) << error.toStdString();
    XlsxReader x(xlsx);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    revisaHoja(x, xlsx, 1, loXlsx[0], Manual);
    revisaHoja(x, xlsx, 2, loXlsx[1], Filtrada);
    revisaHoja(x, xlsx, 3, loXlsx[2], Filtrada);
    revisaHoja(x, xlsx, 4, loXlsx[3], Desconocida);
    XlsReader b(xls);
    ASSERT_TRUE(b.isOpen()) << b.error().toStdString();
    revisaHoja(b, xls, 1, loXls[0], Manual);
}

} // namespace
