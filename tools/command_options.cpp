/*
 * Turns "--name value" arguments into a map, stopping at the first unknown, valueless or repeated
 * option and recording why in problem.
 */
#include "command_options.h"

CommandOptions parseCommandOptions(const QStringList &args, const QStringList &known)
{
    CommandOptions options;
    // Arguments are read in pairs by position, so a value itself is never checked.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (!known.contains(args[i])) {
            options.problem = u"unknown option " + args[i];
            return options;
        }
        if (i + 1 >= args.size()) {
            options.problem = args[i] + u" needs a value";
            return options;
        }
        if (options.values.contains(args[i])) {
            options.problem = args[i] + u" given twice";
            return options;
        }
        options.values.insert(args[i], args[i + 1]);
    }
    return options;
}
