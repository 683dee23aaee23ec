/*
 * Hands out a script program as text. Evaluated, it gives an outer function; called with the
 * language's originals, a refuse function and the bound, that gives back an object of four
 * functions which share those arguments by closure. The outer call first sets invoke on the
 * originals, which the four then use to reach them. Lengths are added up and held against longest
 * before a string is joined or a piece handed to the engine. The checks rely on refuse throwing:
 * were it to return, the code after it would go on and make the string.
 */
#include "editor/script/stringbuilders.h"

namespace stringbuilders {

// Written in the language itself: a function of the language that the engine calls with a
// string for this, with a function it calls back or with an arguments object works as the
// language defines only for code of the language.
//
// Each function converts every value to a string once, counts what it would make of those
// strings and hands exactly those strings on: a value whose toString answers differently
// the second time is never asked twice. The originals are reached through a property of
// their own (invoke, the language's call) that only these functions can see, so what a
// macro changes in the prototypes of the language changes nothing here.
QString source()
{
    // The raw literal hands backslashes and quotes on untouched, so '\x01' is read by the script
    // engine, not by C++; the text must not hold the closing sequence )js". longestMade gives an
    // upper limit, not the exact length: for 'aaa', /a/g and '$&$&' the size is 4 and inMatch 2,
    // so its rough sum is 3 + 4 * 4 + 2 * 3 = 25; past the bound it counts 3 matches of 3
    // characters and gives 3 - 3 + 3 * 4 + 2 * 3 = 18, where the real result has 6. joinEach takes
    // its array off open in finally, so a refusal leaves no stale entry.
    return QStringLiteral(R"js((function (replaceOriginal, execOriginal, indexOfOriginal, classOf, hasOwn, call, stringOf, numberOf, createObject, refuse, longest) {
    replaceOriginal.invoke = call;
    hasOwn.invoke = call;
    execOriginal.invoke = call;
    indexOfOriginal.invoke = call;
    classOf.invoke = call;

    function isRegExp(value) {
        return classOf.invoke(value) === '[object RegExp]';
    }

    function patternOf(searchValue) {
        return typeof searchValue === 'string' || isRegExp(searchValue) ? searchValue : stringOf(searchValue);
    }

    // The longest text replacing pattern in text by replacement can make. The replacement
    // puts in what it says for each match, $& and $1..$99 a part of the match, $` and $'
    // at most the whole text ($$ and a lone $ stand for themselves); the matches are
    // counted only when the most they could make goes past the bound.
    function longestMade(text, pattern, replacement) {
        var length = text.length, size = replacement.length, inMatch = 0, beside = 0;
        for (var at = indexOfOriginal.invoke(replacement, '$'); at >= 0;
             at = indexOfOriginal.invoke(replacement, '$', at + 2)) {
            var next = replacement[at + 1];
            if (next === '&' || (next >= '0' && next <= '9'))
                ++inMatch;
            else if (next === '`' || next === "'")
                ++beside;
        }
        var every = typeof pattern !== 'string' && pattern.global;
        var count = every ? length + 1 : 1, matched = length;
        if (length + count * (size + beside * length) + inMatch * length <= longest)
            return length;
        if (typeof pattern === 'string') {
            count = indexOfOriginal.invoke(text, pattern) < 0 ? 0 : 1;
            matched = count * pattern.length;
        } else if (!every) {
            var found = execOriginal.invoke(pattern, text);
            count = found ? 1 : 0;
            matched = found ? found[0].length : 0;
        } else {
            // The engine's own replace, with nothing and with one character in place of
            // each match, counts the matches and their characters without a list of them
            // and without making more than the text.
            var without = replaceOriginal.invoke(text, pattern, '').length;
            count = replaceOriginal.invoke(text, pattern, '\x01').length - without;
            matched = length - without;
        }
        return length - matched + count * (size + beside * length) + inMatch * matched;
    }

    // A function giving the replacement of each match: the sum of what it gives, less the
    // matches, is counted as the engine asks for it, and the call ends before the text
    // could grow past the bound.
    function counted(replacer, length) {
        var made = length;
        return function () {
            var piece = stringOf(isRegExp(replacer) ? execOriginal.invoke(replacer, arguments[0])
                                                    : replacer.apply(this, arguments));
            if ((made += piece.length - arguments[0].length) > longest)
                refuse('replace');
            return piece;
        };
    }

    function replace(searchValue, replaceValue) {
        var text = stringOf(this), length = text.length;
        if (typeof replaceValue === 'function')
            return replaceOriginal.invoke(text, patternOf(searchValue), counted(replaceValue, length));
        var replacement = stringOf(replaceValue), pattern = patternOf(searchValue);
        // Each character of the replacement putting in the whole text at every place a
        // match could start is more than any replacement makes: a short text is replaced
        // without counting.
        if ((length + 1) * (length + 1) * (replacement.length + 1) > longest
            && longestMade(text, pattern, replacement) > longest)
            refuse('replace');
        return replaceOriginal.invoke(text, pattern, replacement);
    }

    function concat(string1) {
        var made = stringOf(this);
        for (var i = 0; i < arguments.length; ++i) {
            var piece = stringOf(arguments[i]);
            if (made.length + piece.length > longest)
                refuse('concat');
            made = made + piece;
        }
        return made;
    }

    // Arrays being joined: one that holds itself joins as nothing there, as the engine
    // joins it.
    var open = [];

    // The joins of an array that holds objects, whose toString only running them tells:
    // each element is turned into a string once, as the engine turns it, and the sum is
    // counted as it grows.
    function joinEach(array, separator, method) {
        for (var k = 0; k < open.length; ++k)
            if (open[k] === array)
                return '';
        var length = array.length >>> 0;
        var between = separator === undefined ? ',' : stringOf(separator);
        open[open.length] = array;
        try {
            var made = '';
            for (var i = 0; i < length; ++i) {
                var element = array[i];
                var piece = '';
                if (element !== undefined && element !== null) {
                    if (method === 'toLocaleString') {
                        var convert = element.toLocaleString;
                        piece = stringOf(typeof convert === 'function' ? convert.call(element) : element);
                    } else {
                        piece = stringOf(element);
                    }
                }
                if (i > 0) {
                    if (made.length + between.length > longest)
                        refuse(method);
                    made = made + between;
                }
                if (made.length + piece.length > longest)
                    refuse(method);
                made = made + piece;
            }
            return made;
        } finally {
            open.length = open.length - 1;
        }
    }

    // The tree JSON.stringify writes when values turn themselves into others (toJSON, a
    // replacer, String and Number objects): each is asked once, in the order the engine
    // asks, and the tree of what they gave, with the properties the replacer names, is
    // handed back for the engine to write and the bound to count. A tree that holds
    // itself is handed back holding itself where the engine stops, for the engine to
    // refuse as it does.
    function resolveJson(value, replacer) {
        var calls = typeof replacer === 'function' && !isRegExp(replacer) ? replacer : null;
        var names = null;
        if (!calls && classOf.invoke(replacer) === '[object Array]') {
            names = [];
            for (var i = 0; i < replacer.length; ++i) {
                var item = replacer[i], kind = classOf.invoke(item);
                if (kind !== '[object String]' && kind !== '[object Number]')
                    continue;
                var name = stringOf(item), k = 0;
                while (k < names.length && names[k] !== name)
                    ++k;
                if (k === names.length)
                    names[k] = name;
            }
        }
        var holders = [], copies = [], stopped = false;
        function resolve(key, holder) {
            var value = holder[key];
            if (value !== null && (typeof value === 'object' || typeof value === 'function')
                && typeof value.toJSON === 'function')
                value = value.toJSON(key);
            if (calls)
                value = calls.call(holder, key, value);
            var kind = classOf.invoke(value);
            if (typeof value === 'object' && kind === '[object String]')
                return stringOf(value);
            if (typeof value === 'object' && kind === '[object Number]')
                return numberOf(value);
            if (value === null || typeof value !== 'object' || (kind !== '[object Array]' && kind !== '[object Object]'))
                return value;
            for (var h = 0; h < holders.length; ++h) {
                if (holders[h] === value) {
                    stopped = true;
                    return copies[h];
                }
            }
            var copy = kind === '[object Array]' ? [] : createObject(null);
            holders[holders.length] = value;
            copies[copies.length] = copy;
            if (kind === '[object Array]') {
                for (var i = 0, length = value.length >>> 0; i < length && !stopped; ++i)
                    copy[i] = resolve(i, value); // the engine hands an index on as a number
            } else {
                var keys = names;
                if (!keys) {
                    keys = [];
                    for (var name in value)
                        if (hasOwn.invoke(value, name))
                            keys[keys.length] = name;
                }
                for (var k = 0; k < keys.length && !stopped; ++k)
                    copy[keys[k]] = resolve(keys[k], value);
            }
            holders.length = holders.length - 1;
            copies.length = copies.length - 1;
            return copy;
        }
        return resolve('', {'': value});
    }

    return {replace: replace, concat: concat, joinEach: joinEach, resolveJson: resolveJson};
}))js");
}

} // namespace stringbuilders
