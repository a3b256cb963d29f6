// A settings store that holds anything but what the window wrote: values of the wrong type, huge
// and negative numbers, megabyte texts, and a store file with broken bytes in it. The window must
// open every time: a missing value gives its default, a present one is converted by Qt's variant
// conversions, a method outside 0 to 4 selects no item, and a text shows red unless it is accepted.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPalette>
#include <QStringList>
#include <QTextEdit>

#include "app/settings_table.h"
#include "main_window_fixture.h"

namespace {

const QString kDefaultKeys = QStringLiteral("MOUSEWHEEL\nSPACE\n");
const QString kDefaultNthKey = SettingRowOf("switchToNthKey").firstRun.toString();
constexpr int kOneMegabyte = 1 << 20;
// A line edit keeps no more than this many characters of any text it is given.
constexpr int kLineEditMaximum = 32767;

// A text of `size` characters made of `entry` repeated.
QString Repeated(const QString& entry, int size) {
    return entry.repeated(size / entry.size());
}

class CorruptSettingsDrill : public MainWindowTest {
protected:
    // Opens a window on a store that holds only `key` with `value`.
    void OpenWith(const char* key, const QVariant& value) {
        window.reset();
        {
            QSettings store = Store();
            store.clear();
            store.setValue(QLatin1String(key), value);
        }
        Open();
    }

    // Opens a window on a store file with exactly these bytes.
    void OpenWithFile(const QByteArray& bytes) {
        window.reset();
        QFile file(Store().fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        Open();
    }

    bool IsRed(const char* widget) const {
        return Find<QWidget>(widget)->palette().color(QPalette::Text) == QColor(Qt::red);
    }
    QString KeysText() const { return Find<QTextEdit>("switchKeysTextEdit")->toPlainText(); }
    QString NthText() const { return Find<QLineEdit>("switchToNthLineEdit")->text(); }
    int MethodIndex() const { return Find<QComboBox>("switchMethodComboBox")->currentIndex(); }
    bool Checked(const char* box) const { return Find<QCheckBox>(box)->isChecked(); }
};

std::string Describe(const QVariant& value) {
    return std::string(value.typeName() ? value.typeName() : "invalid") + " " +
           value.toString().left(40).toStdString();
}

TEST_F(CorruptSettingsDrill, FlagsOfAnyTypeConvertAsQtConvertsThemToBool) {
    const struct {
        QVariant stored;
        bool checked;
    } cases[] = {
        {QStringLiteral("false"), false},
        {QStringLiteral("FALSE"), false},
        {QStringLiteral("0"), false},
        {QString(), false},
        {QStringLiteral("no"), true},  // any other text is true
        {QStringLiteral("garbage"), true},
        {0, false},
        {-7, true},
        {1e300, true},
        {std::numeric_limits<qlonglong>::min(), true},
        {QStringList{QStringLiteral("true"), QStringLiteral("false")}, false},  // a list is no flag
        {Repeated(QStringLiteral("x"), kOneMegabyte), true},
    };
    for (const auto& c : cases) {
        for (const char* flag : {"switchClickWithMod", "moveMouse"}) {
            SCOPED_TRACE(std::string(flag) + " = " + Describe(c.stored));
            OpenWith(flag, c.stored);
            const bool clickWithMod = std::string(flag) == "switchClickWithMod";
            EXPECT_EQ(Checked("switchByClickModCheckBox"), clickWithMod ? c.checked : true);
            EXPECT_EQ(Checked("moveMouseCheckBox"), clickWithMod ? false : c.checked);
        }
    }
}

// A method that names none of the five would switch nothing: it loads as the default, "Slow".
TEST_F(CorruptSettingsDrill, MethodThatIsNoIndexOfTheFiveLoadsAsTheDefault) {
    const struct {
        QVariant stored;
        int index;
    } cases[] = {
        {5, 4},
        {-1, 4},
        {-5, 4},
        {std::numeric_limits<int>::max(), 4},
        {std::numeric_limits<int>::min(), 4},
        {QStringLiteral("3"), 3},
        {2.0, 2},
        {true, 1},
        {Q_INT64_C(99999999999), 4},
        // What Qt cannot read as an integer converts to 0, "Fast 1".
        {QStringLiteral("Slow"), 0},
        {QStringList{QStringLiteral("1")}, 0},
        {Repeated(QStringLiteral("9"), kOneMegabyte), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("switchMethod = " + Describe(c.stored));
        OpenWith("switchMethod", c.stored);
        EXPECT_EQ(MethodIndex(), c.index);
    }
}

TEST_F(CorruptSettingsDrill, KeyTextsOfAnyTypeAndSizeLoadAndAreJudged) {
    // A thousand entries of a kilobyte each: a key word padded with spaces.
    const QString megabyteList =
        Repeated(QStringLiteral("alt Q") + QString(1018, QLatin1Char(' ')) + "\n", kOneMegabyte);
    const QString megabyteWord = Repeated(QStringLiteral("W"), kOneMegabyte);
    const struct {
        QVariant stored;
        QString keysShown;  // what the key-list field shows
        bool keysRed;
        QString nthShown;  // what the N-th field shows
        bool nthRed;
    } cases[] = {
        {49, QStringLiteral("49"), false, QStringLiteral("49"), false},
        {112.0, QStringLiteral("112"), false, QStringLiteral("112"), false},
        {-16, QStringLiteral("-16"), true, QStringLiteral("-16"), true},
        {true, QStringLiteral("true"), true, QStringLiteral("true"), true},
        {QStringList{QStringLiteral("F1"), QStringLiteral("Q")}, QStringLiteral("F1, Q"), false,
         QStringLiteral("F1, Q"), true},
        {QStringLiteral("<b>SPACE</b>"), QStringLiteral("SPACE"), false, QStringLiteral("<b>SPACE</b>"),
         true},
        {QStringLiteral("Q\u0000W"), QStringLiteral("Q\u0000W"), true, QStringLiteral("Q\u0000W"), true},
        {megabyteList, megabyteList, false, megabyteList.left(kLineEditMaximum), true},
        {megabyteWord, megabyteWord, true, megabyteWord.left(kLineEditMaximum), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key text = " + Describe(c.stored));
        OpenWith("switchKeys", c.stored);
        EXPECT_EQ(KeysText(), c.keysShown);
        EXPECT_EQ(IsRed("switchKeysTextEdit"), c.keysRed);
        EXPECT_EQ(NthText(), kDefaultNthKey);
        OpenWith("switchToNthKey", c.stored);
        EXPECT_EQ(NthText(), c.nthShown);
        EXPECT_EQ(IsRed("switchToNthLineEdit"), c.nthRed);
        EXPECT_EQ(KeysText(), kDefaultKeys);
    }
}

TEST_F(CorruptSettingsDrill, StoreFileWithBrokenBytesLoadsWhatCanBeRead) {
    OpenWithFile(
        QByteArray("[General]\n"
                   "switchKeys=Q\xff\xfe\xc3(\n"                               // not UTF-8
                   "switchToNthKey=\xe2\x82 F1\n"                              // a cut sequence
                   "switchMethod=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5junk)\n"  // no such type
                   "switchClickWithMod=@ByteArray(\n"                          // cut short
                   "moveMouse=true\n"));
    EXPECT_TRUE(KeysText().startsWith(QLatin1Char('Q')));
    EXPECT_TRUE(IsRed("switchKeysTextEdit"));
    EXPECT_TRUE(IsRed("switchToNthLineEdit"));
    EXPECT_EQ(MethodIndex(), 0);
    EXPECT_TRUE(Checked("moveMouseCheckBox"));  // the lines after the broken ones still count
}

TEST_F(CorruptSettingsDrill, StoreFileOfBinaryNoiseStillOpensTheWindow) {
    QByteArray noise;
    for (int i = 0; i < 4096; ++i) {
        noise.append(static_cast<char>((i * 7919) % 256));
    }
    OpenWithFile(noise);
    EXPECT_GE(MethodIndex(), -1);
    EXPECT_LE(MethodIndex(), 4);
}

}  // namespace
