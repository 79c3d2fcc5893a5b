// The maker's products in the plug-ins menu: which plug-in bundle of the support folder a product
// runs, and that a product whose application is not installed runs none.
#include "RVPSPluginsServices/RVPSMakerProducts.h"
#include "RVPSPluginsServices/RVPSPluginsHelper.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class MakerProducts : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        qputenv("RV_APPLICATION_SUPPORT_DIR", root.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (root.path() + "/share").toLocal8Bit());
    }
    void TearDown() override
    {
        qunsetenv("RV_APPLICATION_SUPPORT_DIR");
        qunsetenv("XDG_DATA_HOME");
    }
    QString bundle(const QString& folder, const QString& name)
    {
        const QString path = root.path() + "/Ruvex/" + folder + "/Plug-Ins/" + name;
        QDir().mkpath(path);
        return path;
    }
    void installApplication(const QString& identifier)
    {
        QDir().mkpath(root.path() + "/share/applications");
        QFile entry(root.path() + "/share/applications/" + identifier + ".desktop");
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=App\nExec=true\n");
    }
    rvtest::ScopedHome home;   // no recent plug-ins in the defaults
    QTemporaryDir root;
};

TEST_F(MakerProducts, TheNewestBundleOfAnInstalledEditionIsRun)
{
    bundle("Corvane2018", "Zeta.plugin");            // an edition that is not installed
    bundle("CorvaneVarion", "Alpha.plugin");
    const QString beta = bundle("CorvaneVarion", "Beta.plugin");
    bundle("CorvaneVarion", "Gamma32.plugin");       // a 32-bit build
    bundle("CorvaneVarion", "Notes.txt");
    EXPECT_EQ(RVPSMakerProducts::pluginPathForMenuItem(1308), beta);
    const QString year = bundle("CorvaneVarion", "Aa 2019.plugin");
    EXPECT_EQ(RVPSMakerProducts::pluginPathForMenuItem(1308), year);
}

TEST_F(MakerProducts, AProductWithoutItsApplicationRunsNoneAndIsOfferedOnlyWhenRequired)
{
    const QString vorden = bundle("Vorden", "Vorden.plugin");
    EXPECT_EQ(RVPSMakerProducts::pluginPathForMenuItem(1302), "");
    EXPECT_EQ(RVPSMakerProducts::pluginPathForMenuItem(4242), "");
    EXPECT_EQ(RVPSMakerProducts::appNameForUIWhenMenuItem(4242), "");
    installApplication("com.ruvex.Vorden");
    EXPECT_EQ(RVPSMakerProducts::pluginPathForMenuItem(1302), vorden);

    RVPSPluginsHelper::resetForTesting();
    const auto titles = [](const QList<RVPSPluginsHelper::MenuEntry>& entries) {
        QStringList list;
        for (const auto& e : entries)
            list << (e.isSeparator() ? QStringLiteral("-") : e.title);
        return list;
    };
    // Quenta HDR is the menu's product: there unless a required set leaves it out and it is not installed.
    EXPECT_EQ(titles(RVPSPluginsHelper::pluginsMenuEntries()), (QStringList{"Quenta HDR", "-", "Other"}));
    EXPECT_EQ(titles(RVPSPluginsHelper::pluginsMenuEntries(QSet<int64_t>{})), (QStringList{"-", "Other"}));
    bundle("QuentaHDR", "Quenta.plugin");
    installApplication("com.ruvex.QuentaHDR");
    EXPECT_EQ(titles(RVPSPluginsHelper::pluginsMenuEntries(QSet<int64_t>{})), (QStringList{"Quenta HDR", "-", "Other"}));
    const auto other = RVPSPluginsHelper::pluginsMenuEntries().last();
    ASSERT_FALSE(other.submenu.isEmpty());
    EXPECT_EQ(other.submenu.first().tag, RVPSMakerProducts::kOpenPluginTag);
}

} // namespace
