// The functions the formula evaluator knows (XlsxEvaluator.h), one line each: the name, the least
// and the most arguments it takes, what it gives, where its branches start and the member that
// works it out (in XlsxFunctions<Family>.cpp). A formula's call is dispatched through it.
#include "core/XlsxEvaluator.h"

namespace Xlsx::calc {

const QHash<QString, Function>& functions()
{
    using K = FormulaKind;
    using E = Evaluator;
    static const QHash<QString, Function> table{
        // Logic (XlsxFunctionsLogic.cpp).
        {"IF", {2, 3, K::Any, 1, &E::fnIf}},
        {"CHOOSE", {2, -1, K::Any, 1, &E::fnChoose}},
        {"IFERROR", {2, 2, K::Any, 0, &E::fnIfError}},
        // A function of later spreadsheets is kept with this mark: without it, it is none.
        {"_XLFN.IFNA", {2, 2, K::Any, 0, &E::fnIfNa}},
        {"NA", {0, 0, K::Any, -1, &E::fnNa}},
        {"TRUE", {0, 0, K::Logical, -1, &E::fnTrue}},
        {"FALSE", {0, 0, K::Logical, -1, &E::fnFalse}},
        {"AND", {1, -1, K::Logical, -1, &E::fnAnd}},
        {"OR", {1, -1, K::Logical, -1, &E::fnOr}},
        {"NOT", {1, 1, K::Logical, -1, &E::fnNot}},
        {"ISERROR", {1, 1, K::Logical, -1, &E::fnIsError}},
        {"ISNUMBER", {1, 1, K::Logical, -1, &E::fnIsNumber}},
        {"ISTEXT", {1, 1, K::Logical, -1, &E::fnIsText}},
        {"ISBLANK", {1, 1, K::Logical, -1, &E::fnIsBlank}},
        {"ISNA", {1, 1, K::Logical, -1, &E::fnIsNa}},
        {"ISERR", {1, 1, K::Logical, -1, &E::fnIsErr}},
        {"ISLOGICAL", {1, 1, K::Logical, -1, &E::fnIsLogical}},
        {"ISNONTEXT", {1, 1, K::Logical, -1, &E::fnIsNonText}},
        // Maths (XlsxFunctionsMaths.cpp).
        {"SUM", {1, -1, K::Number, -1, &E::fnSum}},
        {"MIN", {1, -1, K::Number, -1, &E::fnMin}},
        {"MAX", {1, -1, K::Number, -1, &E::fnMax}},
        {"AVERAGE", {1, -1, K::Number, -1, &E::fnAverage}},
        {"PRODUCT", {1, -1, K::Number, -1, &E::fnProduct}},
        {"COUNT", {1, -1, K::Number, -1, &E::fnCount}},
        {"COUNTA", {1, -1, K::Number, -1, &E::fnCountA}},
        {"COUNTBLANK", {1, 1, K::Number, -1, &E::fnCountBlank}},
        {"SUMPRODUCT", {1, -1, K::Number, -1, &E::fnSumProduct}},
        {"SUBTOTAL", {2, -1, K::Number, -1, &E::fnSubtotal}},
        {"ROUND", {2, 2, K::Number, -1, &E::fnRound}},
        {"ROUNDUP", {2, 2, K::Number, -1, &E::fnRoundUp}},
        {"ROUNDDOWN", {2, 2, K::Number, -1, &E::fnRoundDown}},
        {"TRUNC", {1, 2, K::Number, -1, &E::fnTrunc}},
        {"INT", {1, 1, K::Number, -1, &E::fnInt}},
        {"ABS", {1, 1, K::Number, -1, &E::fnAbs}},
        {"MOD", {2, 2, K::Number, -1, &E::fnMod}},
        {"SQRT", {1, 1, K::Number, -1, &E::fnSqrt}},
        {"POWER", {2, 2, K::Number, -1, &E::fnPower}},
        {"DATE", {3, 3, K::Number, -1, &E::fnDate}},
        {"DAY", {1, 1, K::Number, -1, &E::fnDay}},
        {"MONTH", {1, 1, K::Number, -1, &E::fnMonth}},
        {"YEAR", {1, 1, K::Number, -1, &E::fnYear}},
        {"WEEKDAY", {1, 2, K::Number, -1, &E::fnWeekday}},
        {"TIME", {3, 3, K::Number, -1, &E::fnTime}},
        {"HOUR", {1, 1, K::Number, -1, &E::fnHour}},
        {"MINUTE", {1, 1, K::Number, -1, &E::fnMinute}},
        {"SECOND", {1, 1, K::Number, -1, &E::fnSecond}},
        // Criteria (XlsxFunctionsCriteria.cpp).
        {"SUMIF", {2, 3, K::Number, -1, &E::fnSumIf}},
        {"COUNTIF", {2, 2, K::Number, -1, &E::fnCountIf}},
        {"AVERAGEIF", {2, 3, K::Number, -1, &E::fnAverageIf}},
        {"SUMIFS", {3, -1, K::Number, -1, &E::fnSumIfs}},
        {"AVERAGEIFS", {3, -1, K::Number, -1, &E::fnAverageIfs}},
        // Lookups (XlsxFunctionsLookups.cpp).
        {"VLOOKUP", {3, 4, K::Any, -1, &E::fnVlookup}},
        {"HLOOKUP", {3, 4, K::Any, -1, &E::fnHlookup}},
        {"MATCH", {2, 3, K::Number, -1, &E::fnMatch}},
        {"INDEX", {2, 3, K::Any, -1, &E::fnIndex}},
        // Texts (XlsxFunctionsTexts.cpp).
        {"CONCATENATE", {1, -1, K::Text, -1, &E::fnConcatenate}},
        {"LEFT", {1, 2, K::Text, -1, &E::fnLeft}},
        {"RIGHT", {1, 2, K::Text, -1, &E::fnRight}},
        {"MID", {3, 3, K::Text, -1, &E::fnMid}},
        {"LEN", {1, 1, K::Number, -1, &E::fnLen}},
        {"UPPER", {1, 1, K::Text, -1, &E::fnUpper}},
        {"LOWER", {1, 1, K::Text, -1, &E::fnLower}},
        {"PROPER", {1, 1, K::Text, -1, &E::fnProper}},
        {"TRIM", {1, 1, K::Text, -1, &E::fnTrim}},
        {"SUBSTITUTE", {3, 4, K::Text, -1, &E::fnSubstitute}},
        {"REPT", {2, 2, K::Text, -1, &E::fnRept}},
        {"VALUE", {1, 1, K::Number, -1, &E::fnValue}},
        {"FIND", {2, 3, K::Number, -1, &E::fnFind}},
        {"T", {1, 1, K::Text, -1, &E::fnT}},
        {"EXACT", {2, 2, K::Logical, -1, &E::fnExact}},
        {"REPLACE", {4, 4, K::Text, -1, &E::fnReplace}},
        // Known by their kind alone: their results are the ones their book saved, or named.
        // TEXT, FIXED and DOLLAR write a number by the sender's language (its decimal and
        // thousands marks, month and day names, currency); DATEVALUE and TIMEVALUE read a text
        // by it. CHAR and CODE follow the code page of the sender's system. NOW and TODAY give the
        // moment the book was worked out, which only its saved result knows. SEARCH matches case
        // aside by the sender's language and with wildcards, CLEAN drops characters each
        // spreadsheet counts differently as unprintable.
        {"TEXT", {0, -1, K::Text}}, {"FIXED", {0, -1, K::Text}}, {"DOLLAR", {0, -1, K::Text}},
        {"DATEVALUE", {0, -1, K::Number}}, {"TIMEVALUE", {0, -1, K::Number}},
        {"CHAR", {0, -1, K::Text}}, {"CODE", {0, -1, K::Number}},
        {"NOW", {0, -1, K::Number}}, {"TODAY", {0, -1, K::Number}},
        {"SEARCH", {0, -1, K::Number}}, {"CLEAN", {0, -1, K::Text}},
    };
    return table;
}

// A function by its name; one the format knew before is also found with the mark a later
// spreadsheet's functions are kept with ("_XLFN.IFERROR", as an .xls calls it through a name).
const Function* findFunction(const QString& name)
{
    const auto& table = functions();
    auto f = table.constFind(name);
    static const QString mark = QStringLiteral("_XLFN.");
    if (f == table.constEnd() && name.startsWith(mark)) f = table.constFind(name.mid(mark.size()));
    return f == table.constEnd() ? nullptr : &*f;
}

Result Evaluator::call(const Node& n)
{
    const Function* f = n.function;
    if (!f || !f->work) return std::nullopt;
    const qsizetype argc = n.args.size();
    if (argc < f->minArgs || (f->maxArgs >= 0 && argc > f->maxArgs)) return std::nullopt;
    return (this->*(f->work))(n);
}

} // namespace Xlsx::calc
