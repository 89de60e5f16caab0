#include "ui/link_opener.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(LinkOpener, OpensOnlyWebAddressesAndMailWhereAllowed)
{
    struct Case {
        QString address;
        LinkKinds kinds;
        QString opened; // empty: refused
    };
    const Case cases[] = {
        {u"https://www.adm.gov.it/portale"_s, LinkKinds::Web, u"https://www.adm.gov.it/portale"_s},
        {u"  http://example.test/a?b=1  "_s, LinkKinds::Web, u"http://example.test/a?b=1"_s},
        {u"www.example.test"_s, LinkKinds::Web, u"http://www.example.test"_s},
        {u"HTTPS://EXAMPLE.TEST"_s, LinkKinds::Web, u"https://example.test"_s},
        {u"mailto:info@example.test?subject=x"_s, LinkKinds::WebAndMail, u"mailto:info@example.test?subject=x"_s},
        {u"mailto:info@example.test"_s, LinkKinds::Web, {}},
        {u"/usr/bin/xterm"_s, LinkKinds::WebAndMail, {}},
        {u"file:///usr/bin/xterm"_s, LinkKinds::WebAndMail, {}},
        {u"C:\\Windows\\system32\\calc.exe"_s, LinkKinds::WebAndMail, {}},
        {u"smb://server/share/run.desktop"_s, LinkKinds::WebAndMail, {}},
        {u"/home/op/Desktop/x.desktop"_s, LinkKinds::WebAndMail, {}},
        {u"javascript:alert(1)"_s, LinkKinds::WebAndMail, {}},
        {u"https://"_s, LinkKinds::Web, {}},
        {u""_s, LinkKinds::Web, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const auto url = openableUrl(c.address, c.kinds);
        // The streamed message is evaluated only when EXPECT_FALSE fails, that is when url holds a
        // value, so the dereference prints the URL that should have been refused.
        if (c.opened.isEmpty())
            EXPECT_FALSE(url) << url->toString().toStdString();
        else
            EXPECT_EQ(url.value_or(QUrl()).toString(), c.opened);
    }
}
