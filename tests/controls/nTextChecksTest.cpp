// nText: value conversions and the RFC, CURP and NSS checks (tables of cases).
#include "ControlsTestUtil.h"
#include "controls/nText.h"

namespace {

// a field being left with a given key
struct KeyedText : nText {
    // The checks below depend on this key: with 13 (Enter) a wrong check digit is put to the user
    // as a question, with 0 it is refused without asking.
    explicit KeyedText(int key) { setLastKey(key); }
};

// These tests call the conversions and checks directly, so t is never shown or focused. Googletest
// builds a new fixture for each test, but within one test the settings made on t carry over from
// case to case, so a loop has to set whatever its cases vary. boxes records the messages and
// supplies the answers.
class TextChecks : public ::testing::Test {
protected:
    void SetUp() override { ctltest::resetShared(); }
    ctltest::LibBoxes boxes;
    nText t;
};

TEST_F(TextChecks, Num2Str)
{
    struct Case {
        // One number holds both limits: 10.2 means ten integer digits and two decimals.
        double maxLength;
        bool negative;
        const char* in;
        const char* out;
        bool fits;
    };
    // Spare decimals are cut, not rounded: 1,234.567 gives 1234.56. A sign that is not allowed is
    // dropped and the digits stay, a zero becomes an empty text, and a maximum of 0 sets no limit
    // on the integer digits.
    const Case cases[] = {
        {10.2, false, "1,234.567", "1234.56", true},
        {10.2, false, "-5", "5", true},
        {10.2, true, "-5", "-5", true},
        {10.2, false, "0.00", "", true},
        {3, false, "4567", "4567", false}, // too many integer digits: refused, never cut
        {3, false, "456", "456", true},
        {3, false, "7.9", "7", true},
        {5.2, false, "12.345", "12.34", true},
        {0, false, "98765.4", "98765", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        t.setMaxLength(c.maxLength);
        t.setEditNumeroNegativo(c.negative);
        bool fits = true;
        EXPECT_EQ(t.Num2Str(QString::fromUtf8(c.in), &fits), QString::fromUtf8(c.out));
        EXPECT_EQ(fits, c.fits);
    }
    // Neither 8.2 nor 5.2 is exact in binary: the first is stored slightly below its value and the
    // second slightly above. Simply truncating the fraction of 8.2 would give 1 decimal instead of
    // 2.
    t.setMaxLength(8.2);
    EXPECT_EQ(t.decimals(), 2);
    t.setMaxLength(5.2);
    EXPECT_EQ(t.decimals(), 2);
    EXPECT_EQ(t.integerDigits(), 5);
}

TEST_F(TextChecks, ValidHour)
{
    struct Case {
        const char* in;
        bool ok;
        const char* out;
    };
    // The first two digits are the hour and the rest the minutes, so 123 becomes 1203. Hour 24 is
    // good only with 00 minutes, a colon is dropped, and anything after the fourth digit is cut.
    const Case cases[] = {
        {"7", true, "0700"},   {"13", true, "1300"},  {"123", true, "1203"}, {"12:30", true, "1230"},
        {"2400", true, "2400"}, {"2430", false, ""},  {"2460", false, ""},   {"2500", false, ""},
        {"0960", false, ""},   {"123456", true, "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        QString s = QString::fromUtf8(c.in);
        EXPECT_EQ(t.ValidHour(s), c.ok);
        // ValidHour rewrites its argument; the result is compared only for accepted hours.
        if (c.ok) {
            EXPECT_EQ(s, QString::fromUtf8(c.out));
        }
    }
    QString empty;
    EXPECT_TRUE(t.ValidHour(empty));
    EXPECT_TRUE(empty.isEmpty());
    // An empty hour stays empty while zero is allowed; from here on it is filled in. Only the
    // length can be checked, since the value changes with the clock.
    t.setEditPermiteCero(false);
    EXPECT_TRUE(t.ValidHour(empty));
    EXPECT_EQ(empty.length(), 4); // the current time
}

TEST_F(TextChecks, ValidaFecha)
{
    t.setEdit(nText::fecha);
    // Missing parts come from this date: 5/3 takes the year 2024, and a lone 7 takes August 2024.
    t.setDefault(QDate(2024, 8, 20));
    struct Case {
        const char* in;
        bool ok;
        const char* out;
    };
    // Two-digit years split between centuries: 00 and 49 fall in the 2000s, 51 in the 1900s.
    const Case cases[] = {
        {"5/3", true, "05/03/2024"},  {"31/02/2024", false, "31/02/2024"}, {"1/1/49", true, "01/01/2049"},
        {"1/1/51", true, "01/01/1951"}, {"1/1/00", true, "01/01/2000"},   {"29/2/2023", false, "29/02/2023"},
        {" 7", true, "07/08/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        QString s = QString::fromUtf8(c.in);
        EXPECT_EQ(t.ValidaFecha(s, true), c.ok);
        // The text is compared for refused dates too: 29/2/2023 does not exist, yet it comes back
        // padded as 29/02/2023.
        EXPECT_EQ(s, QString::fromUtf8(c.out));
    }
}

TEST_F(TextChecks, DisplayTexts)
{
    t.setEdit(nText::RFC);
    EXPECT_EQ(t.Text2Str(QStringLiteral("GODE561231GR8")), QStringLiteral("GODE-561231-GR8"));
    // The leading blank fills the place of the fourth letter, so the hyphens fall at the same
    // positions as in a longer RFC.
    EXPECT_EQ(t.Text2Str(QStringLiteral(" ABC850101A1")), QStringLiteral(" ABC-850101-A1"));
    EXPECT_EQ(t.Text2Str(QStringLiteral("GODE561231")), QStringLiteral("GODE-561231"));
    t.setEdit(nText::hora);
    // An hour is shown only from its full four digits, the form ValidHour produces.
    EXPECT_EQ(t.Text2Str(QStringLiteral("930")), QString());
    EXPECT_EQ(t.Text2Str(QStringLiteral("0930")), QStringLiteral("09:30"));
    t.setEdit(nText::numeros);
    t.setMaxLength(8.2);
    t.setEditNumeroComas(true);
    t.setText(1234567.5);
    EXPECT_EQ(t.FormatText(), QStringLiteral("1,234,567.50"));
    t.setEditNumeroFixed(false);
    EXPECT_EQ(t.FormatText(), QStringLiteral("1,234,567.5"));
    t.setText(0);
    EXPECT_EQ(t.FormatText(), QString());
    // Fixed decimals are still off from above, so the zero shows as 0 without decimals.
    t.setEditNumeroShowCero(true);
    EXPECT_EQ(t.FormatText(), QStringLiteral("0"));
}

TEST_F(TextChecks, Extensions)
{
    t.setDialogDefaultExt(QStringLiteral("xls"));
    // The name is completed in place. A final dot is reused, not doubled, another extension is
    // kept, and an empty name stays empty.
    const char* cases[][2] = {{"datos", "datos.xls"}, {"datos.", "datos.xls"}, {"datos.txt", "datos.txt"}, {"", ""}};
    for (auto& c : cases) {
        QString s = QString::fromUtf8(c[0]);
        EXPECT_TRUE(t.ChecaExt(s));
        EXPECT_EQ(s, QString::fromUtf8(c[1]));
    }
}

TEST_F(TextChecks, RfcCheckDigit)
{
    // The argument is the RFC without its last character. Under the published weights, 13 down to
    // 2, this one adds up to 1026, which leaves 3 modulo 11, and 11 - 3 gives the 8.
    EXPECT_EQ(nText::rfcCheckDigit(QStringLiteral("GODE561231GR")), QLatin1Char('8'));
    // "&" is worth 24 (the published rule), not the value of "+"
    EXPECT_EQ(nText::rfcCheckDigit(QStringLiteral("ABC&850101AB")), QLatin1Char('6'));
    EXPECT_NE(nText::rfcCheckDigit(QStringLiteral("ABC&850101AB")), nText::rfcCheckDigit(QStringLiteral("ABC+850101AB")));
}

TEST_F(TextChecks, ChecaRFC)
{
    // An answer of 0 queues nothing, and a null box means that no message at all may appear.
    struct Case {
        const char* in;
        int lastKey;
        bool validar;
        int answer;
        bool ok;
        const char* out;
        const char* box;
    };
    // An RFC may end after the date, but a partial ending such as a single G is refused in
    // silence. Month 13 fails the date check. With validar off, the wrong digit 9 passes and the
    // text comes back without hyphens.
    const Case cases[] = {
        {"", 13, true, 0, true, "", nullptr},
        {"GODE561231GR8", 13, true, 0, true, "GODE-561231-GR8", nullptr},
        {"gode-561231-gr8", 13, true, 0, true, "GODE-561231-GR8", nullptr},
        {"GODE561231", 13, true, 0, true, "GODE-561231", nullptr},
        {"ABC&850101AB6", 13, true, 0, true, "ABC&-850101-AB6", nullptr},
        {"GODE561331GR8", 13, true, 0, false, "", "Error en posiciones 5-10 (Fecha de Nacimiento AAMMDD)."},
        {"GOD1561231GR8", 0, true, 0, false, "", "Error de captura. Revise la información."},
        {"GODE561231G", 13, true, 0, false, "", nullptr},
        {"GODE561231GR9", 0, true, 0, false, "", nullptr},
        {"GODE561231GR9", 13, false, 0, true, "GODE561231GR9", nullptr},
        {"GODE561231GR9", 13, true, NewModule::vbNo, false, "", "No checa el dígito verificador 9 contra 8.\r\n¿Lo dejamos así?"},
        {"GODE561231GR9", 13, true, NewModule::vbYes, true, "GODE-561231-GR9", "No checa el dígito verificador 9 contra 8.\r\n¿Lo dejamos así?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // boxes serves all the cases, so leftover prompts or an unused answer would spoil the next
        // one.
        boxes.prompts.clear();
        boxes.answers.clear();
        if (c.answer) boxes.answers << c.answer;
        KeyedText f(c.lastKey);
        f.setValidarRFC(c.validar);
        QString s = QString::fromUtf8(c.in);
        EXPECT_EQ(f.ChecaRFC(s, false), c.ok);
        if (c.ok) {
            EXPECT_EQ(s, QString::fromUtf8(c.out));
        }
        if (c.box) {
            // Stops here on an empty list, because last() needs at least one element.
            ASSERT_FALSE(boxes.prompts.isEmpty());
            EXPECT_EQ(boxes.prompts.last(), QString::fromUtf8(c.box));
        } else {
            EXPECT_TRUE(boxes.prompts.isEmpty());
        }
    }
}

TEST_F(TextChecks, ChecaCURP)
{
    struct Case {
        const char* in;
        bool ok;
        const char* box;
    };
    // No answer is queued in this test, so the question about the check digit ends in a refusal.
    // The other messages name the part that fails: date, sex, state or an unsuitable word. A CURP
    // of 17 characters is refused without any message, even after Enter.
    const Case cases[] = {
        {"", true, nullptr},
        {"GODE561231HDFMRS02", true, nullptr},
        {"GODE561231HNEMRS08", true, nullptr}, // born abroad
        {"GODE561231HNEMRS02", false, "No checa el dígito verificador 2 contra 8.\r\n¿Lo dejamos así?"},
        {"GODE561331HDFMRS02", false, "Error en Fecha de Nacimiento AAMMDD: posiciones 5-10"},
        {"GODE561231XDFMRS02", false, "Error en posición 11 (Sexo).\r\nDebe ser H ó M."},
        {"GODE561231HXXMRS02", false, "Error en posiciones 12 y 13 (Entidad Federativa)."},
        {"PUTO800101HDFRRR05", false, "Corregir palabra inconveniente PUTO"},
        {"GODE561231HDFMRS0", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        boxes.prompts.clear();
        KeyedText f(13);
        QString s = QString::fromUtf8(c.in);
        EXPECT_EQ(f.ChecaCURP(s), c.ok);
        if (c.box) {
            ASSERT_FALSE(boxes.prompts.isEmpty());
            EXPECT_EQ(boxes.prompts.last(), QString::fromUtf8(c.box));
        } else {
            EXPECT_TRUE(boxes.prompts.isEmpty());
        }
    }
    // left with the mouse: a short CURP is refused without a message
    boxes.prompts.clear();
    // A plain nText, with no key set, must stay silent as well.
    nText f;
    QString s = QStringLiteral("GODE561231HDFMRS0");
    EXPECT_FALSE(f.ChecaCURP(s));
    EXPECT_TRUE(boxes.prompts.isEmpty());
    // True means that the text starts with a listed word; lower case and the characters after it
    // make no difference.
    EXPECT_TRUE(nText::ChecaInconv(QStringLiteral("buey800101")));
    EXPECT_FALSE(nText::ChecaInconv(QStringLiteral("GODE")));
}

TEST_F(TextChecks, ChecaNSS)
{
    struct Case {
        const char* in;
        int lastKey;
        int answer;
        bool ok;
        const char* out;
    };
    // Ten digits get their check digit added. For 1234567890 every second digit is doubled and the
    // digits of the products are added, which gives 47, and 3 more reach the next ten. Nine digits
    // are refused without a question.
    const Case cases[] = {
        {"0", 13, 0, true, ""},
        {"1234567890", 13, 0, true, "12345678903"},
        {"12345678903", 13, 0, true, "12345678903"},
        {"12345678904", 0, 0, false, nullptr},
        {"12345678904", 13, NewModule::vbYes, true, "12345678904"},
        {"12345678904", 13, NewModule::vbNo, false, nullptr},
        {"123456789", 13, 0, false, nullptr},
        // zero only when every digit is: leading zeros keep a number that ends in digits
        {"00000000018", 13, 0, true, "00000000018"},
        {"000000000000", 13, 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        boxes.prompts.clear();
        boxes.answers.clear();
        if (c.answer) boxes.answers << c.answer;
        KeyedText f(c.lastKey);
        QString s = QString::fromUtf8(c.in);
        EXPECT_EQ(f.ChecaNSS(s), c.ok);
        // A null out marks a refused number, whose text is not checked.
        if (c.out) {
            EXPECT_EQ(s, QString::fromUtf8(c.out));
        }
        if (c.answer) {
            ASSERT_EQ(boxes.prompts.size(), 1);
            EXPECT_EQ(boxes.titles[0], QStringLiteral("Validar número IMSS"));
            // The digits 4 and 3 are fixed here, so a new case with an answer must be wrong in the
            // same way.
            EXPECT_EQ(boxes.prompts[0], QStringLiteral("No checa el dígito verificador 4 contra 3.\r\n¿Lo dejamos así?"));
        } else {
            EXPECT_TRUE(boxes.prompts.isEmpty());
        }
    }
}

} // namespace
